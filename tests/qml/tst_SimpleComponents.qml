import QtQuick 2.1
import QtQuick.Controls 1.2
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "qrc:/qml/qml/Kelvora/Styles"
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 400
    height: 400

    Item {
        id: holder
        width: 120
        height: 90
        BackgroundImage { id: background }
    }

    HorizontalLine { id: line; y: 100 }

    GroupBox {
        id: group
        x: 20
        y: 130
        width: 200
        height: 60
        description: "Servo Range"
    }

    KelvoraTextInput { id: textInput; x: 20; y: 220; input: "Relay 1" }

    Button {
        id: styled
        x: 20
        y: 260
        text: "Deploy Project"
        style: KVButtonStyle { fontSize: 10 }
    }

    Item {
        id: elsewhere
        width: 1
        height: 1
    }

    TestCase {
        name: "SimpleComponents"
        when: windowShown

        function test_backgroundImageTilesItsParent() {
            compare(background.width, holder.width);
            compare(background.height, holder.height);
            compare(background.fillMode, Image.Tile);
            compare(String(background.source), "qrc:/img/app-bg.png");
            compare(background.status, Image.Ready);
        }

        function test_horizontalLineIsEtched() {
            compare(line.width, 100);
            compare(line.height, 2);
            compare(line.color, "#c7c7c7");
            var white = line.children[0];
            compare(white.y, 1);
            compare(white.height, 1);
            compare(white.color, "#ffffff");
        }

        function test_groupBoxCaption() {
            var caption = Helpers.findFirst(group, function(item) { return item.text === "Servo Range"; });
            compare(caption.color, "#adadad");
            verify(caption.font.italic);
            compare(caption.parent.x, 10);
            compare(caption.parent.y, -6);
            compare(caption.parent.width, caption.width + 10);
            compare(caption.parent.color, "#e5e5e5");
        }

        function test_groupBoxTakesFocusOnClick() {
            elsewhere.forceActiveFocus();
            mouseClick(group, 100, 40);
            verify(group.activeFocus);
        }

        function test_textInput() {
            compare(textInput.width, 100);
            compare(textInput.height, 24);
            compare(textInput.textInput.text, "Relay 1");
            compare(textInput.textInput.font.pointSize, 8);
            textInput.textInput.forceActiveFocus();
            verify(textInput.textInput.cursorVisible);
            elsewhere.forceActiveFocus();
            verify(!textInput.textInput.cursorVisible);
        }

        function test_textInputDisabled() {
            var overlay = Helpers.findFirst(textInput, function(item) { return item.opacity === 0.15; });
            verify(!overlay.visible);
            textInput.enabled = false;
            verify(overlay.visible);
            verify(!textInput.textInput.enabled);
            textInput.enabled = true;
            verify(textInput.textInput.enabled);
        }

        function test_buttonStyleLabel() {
            var label = Helpers.findFirst(styled, function(item) { return item.text === "Deploy Project"; });
            verify(label !== null);
            compare(label.color, "#008cdf");
            compare(label.font.pointSize, 10);
            styled.enabled = false;
            compare(label.color, "#808080");
            styled.enabled = true;
        }
    }
}
