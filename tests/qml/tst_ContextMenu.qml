import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 400
    height: 400

    Component {
        id: menuComponent
        ContextMenu {}
    }

    TestCase {
        name: "ContextMenu"
        when: windowShown

        function createMenu(properties) {
            var menu = createTemporaryObject(menuComponent, top, properties);
            verify(menu !== null);
            return menu;
        }

        function items(menu) {
            return Helpers.findAll(menu, function(item) { return item.itemIndex !== undefined; });
        }

        function test_defaults() {
            var menu = createMenu({});
            compare(menu.width, 150);
            compare(menu.itemCount, 1);
            compare(items(menu)[0].text, "sample text");
            compare(menu.height, 25);
        }

        function test_indicesSkipNothingForSeparators() {
            var menu = createMenu({ itemTexts: ["A", "separator", "B"], itemIcons: [] });
            var entries = items(menu);
            compare(entries.length, 3);
            compare(entries[0].text, "A");
            compare(entries[0].itemIndex, 1);
            verify(entries[1].separator);
            compare(entries[1].height, 16);
            compare(entries[2].text, "B");
            compare(entries[2].itemIndex, 3);
            compare(menu.height, 25 + 16 + 25);
        }

        function test_clickEmitsMenuIndexAndHides() {
            var menu = createMenu({ itemTexts: ["A", "separator", "B"] });
            var spy = createTemporaryObject(spyComponent, top, { target: menu, signalName: "clicked" });
            var entries = items(menu);
            mouseClick(entries[2]);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], 3);
            verify(!menu.visible);
        }

        function test_separatorIsNotClickable() {
            var menu = createMenu({ itemTexts: ["A", "separator", "B"] });
            var spy = createTemporaryObject(spyComponent, top, { target: menu, signalName: "clicked" });
            mouseClick(items(menu)[1]);
            compare(spy.count, 0);
            verify(menu.visible);
        }

        function test_emptyTextHidesTheEntry() {
            var menu = createMenu({ itemTexts: ["A", "", "B"] });
            var entries = items(menu);
            verify(!entries[1].visible);
            compare(menu.height, 50);
            compare(entries[2].itemIndex, 3);
        }

        function test_objectFormWithTextRole() {
            var menu = createMenu({
                textRole: "text",
                itemTexts: [{ text: "Properties" }, { text: "separator" },
                            { text: "Ramp", enabled: false }, { text: "Invert", enabled: true }]
            });
            var spy = createTemporaryObject(spyComponent, top, { target: menu, signalName: "clicked" });
            var entries = items(menu);
            compare(entries[0].text, "Properties");
            verify(entries[0].enabled);
            verify(!entries[2].enabled);
            verify(entries[3].enabled);
            mouseClick(entries[2]);
            compare(spy.count, 0);
            mouseClick(entries[3]);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], 4);
        }

        function test_itemCountFollowsTheArray_data() {
            return [
                { tag: "three", texts: ["a", "b", "c"], count: 3 },
                { tag: "empty", texts: [], count: 0 },
                { tag: "undefined", texts: undefined, count: 0 }
            ];
        }

        function test_itemCountFollowsTheArray(data) {
            var menu = createMenu({});
            menu.itemTexts = data.texts;
            compare(menu.itemCount, data.count);
            compare(items(menu).length, data.count);
        }

        function test_iconsByPosition() {
            var menu = createMenu({ itemTexts: ["A", "B", "C"],
                                    itemIcons: ["buttons/open-normal.png", "qrc:/img/buttons/save-normal.png"] });
            var entries = items(menu);
            compare(String(entries[0].icon), "qrc:/img/buttons/open-normal.png");
            compare(String(entries[1].icon), "qrc:/img/buttons/save-normal.png");
            compare(String(entries[2].icon), "");
        }

        function test_losingFocusHides_data() {
            return [
                { tag: "autoHide", autoHide: true, visibleAfter: false },
                { tag: "kept", autoHide: false, visibleAfter: true }
            ];
        }

        function test_losingFocusHides(data) {
            var menu = createMenu({ autoHide: data.autoHide, visible: false });
            var spy = createTemporaryObject(spyComponent, top, { target: menu, signalName: "autoHidden" });
            menu.visible = true;
            verify(menu.activeFocus);
            other.forceActiveFocus();
            compare(spy.count, 1);
            compare(menu.visible, data.visibleAfter);
        }
    }

    Item {
        id: other
        width: 10
        height: 10
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }
}
