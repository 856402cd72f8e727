import QtQuick 2.5
import QtTest 1.1
import Project 1.0
import Controller 1.0
import "TestHelpers.js" as Helpers
import "DialogFixture.js" as Fixture

// The real main window with a track of every kind: no label that elides its text cuts it. CTest
// runs this file at the normal scale and at QT_SCALE_FACTOR=2, where rounded font metrics cut
// labels sized to the pixel.
Item {
    id: root

    width: 1600
    height: 1000

    property var window: null

    TestCase {
        name: "LabelFit"
        when: windowShown

        function initTestCase() {
            TestSupport.restoreControllers();
            ProjectModel.clearTimelines();
            var component = Qt.createComponent("qrc:/qml/qml/Kelvora/main.qml");
            compare(component.status, Component.Ready, component.errorString());
            root.window = component.createObject(root, { width: root.width, height: root.height });
            verify(root.window !== null);
        }

        function cutLabels() {
            return Helpers.findAll(root.window, function(item) {
                return item.visible && item.elide !== undefined && item.truncated === true
                        && item.elide !== Text.ElideNone;
            }).map(function(item) {
                return (item.objectName || "?") + ": '" + item.text + "' in " + item.width;
            });
        }

        function test_noLabelIsCut() {
            var timeline = ProjectModel.timelines[0];
            [Fixture.AUDIO_1, Fixture.DIGITAL_1, Fixture.RELAY_1, Fixture.SERVO_1,
             Fixture.WIRELESS_1].forEach(function(connector) { timeline.addOutput(connector); });
            wait(50);
            var labels = Helpers.findAll(root.window, function(item) {
                return item.visible && item.elide !== undefined && item.text !== undefined
                        && item.text.length > 0;
            });
            verify(labels.length > 10, "only " + labels.length + " labels found");
            compare(cutLabels(), []);
        }
    }
}
