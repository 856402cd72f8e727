import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "TestHelpers.js" as Helpers
import "DialogFixture.js" as Fixture

// The real main window with a track of every kind, as a screen reader meets it: every button
// and every track strip has a role and a name, and a button's press action runs it.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        name: "Accessibility"
        when: windowShown

        function initTestCase() {
            TestSupport.restoreControllers();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
            ProjectModel.resetProject();
            compare(ProjectModel.timelines.length, 1);
            var timeline = ProjectModel.timelines[0];
            [Fixture.AUDIO_1, Fixture.RELAY_1, Fixture.SERVO_1].forEach(function(connector) {
                timeline.addOutput(connector);
            });
            // The timeline's tab, where its tracks are.
            var tabs = findChild(root.window, "TabView");
            tabs.currentIndex = 1;
            wait(50);
        }

        function shown(role) {
            return Helpers.findAll(root.window, function(item) {
                return item.visible && item.Accessible && item.Accessible.role === role;
            });
        }

        function test_everyButtonHasAName() {
            var buttons = shown(Accessible.Button);
            verify(buttons.length >= 8, "only " + buttons.length + " buttons");
            var unnamed = buttons.filter(function(b) { return b.Accessible.name === ""; })
                                 .map(function(b) { return b.objectName || String(b); });
            compare(unnamed, []);
        }

        function test_everyTrackIsATableNamedAfterItsOutput() {
            var names = shown(Accessible.Table).map(function(t) { return t.Accessible.name; });
            var outputs = ProjectModel.timelines[0].outputs;
            compare(names.length, outputs.length);
            for (var i = 0; i < outputs.length; ++i)
                verify(names.indexOf(outputs[i].name + " cells") >= 0, outputs[i].name);
        }

        function test_thePressActionRunsTheButton() {
            var add = Helpers.findFirst(root.window, function(item) {
                return item.visible && item.Accessible && item.Accessible.role === Accessible.Button
                        && item.Accessible.name === "Add a comment to the timeline";
            });
            verify(add !== null, "no button named after adding a comment");
            var timeline = ProjectModel.timelines[0];
            var before = timeline.comments.length;
            add.Accessible.pressAction();
            tryCompare(timeline.comments, "length", before + 1);
        }
    }
}
