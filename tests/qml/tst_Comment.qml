import QtQuick 2.1
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Components"
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 600
    height: 400

    Component {
        id: bubbleComponent
        Comment {
            hideDelay: 40
            fadeDuration: 10
        }
    }

    // Stands in for a Comment of the project: counts the writes it receives.
    Component {
        id: modelComponent
        QtObject {
            property string text: "Enter comment"
            property int x: 30
            property int y: 30
            property int writes: 0
            // Just added by the user, as the project marks a new comment.
            property bool fresh: true
            function takeFresh() { var was = fresh; fresh = false; return was; }
            onTextChanged: writes += 1
            onXChanged: writes += 1
            onYChanged: writes += 1
        }
    }

    Component {
        id: spyComponent
        SignalSpy {}
    }

    Item {
        id: elsewhere
        width: 10
        height: 10
    }

    TestCase {
        name: "Comment"
        when: windowShown

        function create(properties) {
            var bubble = createTemporaryObject(bubbleComponent, top, properties);
            verify(bubble !== null);
            return bubble;
        }

        function model(properties) {
            return createTemporaryObject(modelComponent, top, properties);
        }

        function textField(bubble) {
            return Helpers.findFirst(bubble, function(item) { return item.wrapMode !== undefined; });
        }

        function deleteButton(bubble) {
            return Helpers.findFirst(bubble, function(item) { return item.radius === 10; });
        }

        function init() {
            mouseMove(top, 590, 390);
        }

        function textBox(bubble) {
            return Helpers.findFirst(bubble, function(item) { return item.width === 210; });
        }

        function test_opensEditable() {
            var bubble = create({ model: model({}), active: true });
            verify(bubble.textBoxShown);
            compare(textBox(bubble).opacity, 1);
            verify(textField(bubble).activeFocus);
            tryCompare(bubble, "active", true);
            verify(String(bubble.source).indexOf("comment-hover.png") >= 0);
        }

        // The starting text is selected, so that the first key typed replaces it.
        function test_firstFocusSelectsTheStartingText() {
            var note = model({});
            var bubble = create({ model: note });
            verify(textField(bubble).activeFocus);
            compare(textField(bubble).selectedText, "Enter comment");
            keyClick(Qt.Key_H);
            keyClick(Qt.Key_I);
            compare(note.text, "hi");
        }

        // Brought back by undo or read from a file: the keyboard stays where it was.
        function test_aCommentNotJustAddedLeavesTheKeyboard() {
            elsewhere.forceActiveFocus();
            var bubble = create({ model: model({ fresh: false }) });
            verify(!textField(bubble).activeFocus);
            verify(elsewhere.activeFocus);
            verify(!bubble.textBoxShown);
        }

        // Whoever writes in the box keeps it, pointer or not.
        function test_theBoxStaysWhileItsFieldHasTheFocus() {
            var bubble = create({ model: model({}) });
            mouseMove(bubble, 5, 5);
            mouseMove(top, 590, 390);
            wait(150);
            verify(bubble.textBoxShown);
            compare(textBox(bubble).opacity, 1);
            elsewhere.forceActiveFocus();
            tryCompare(bubble, "textBoxShown", false, 1000);
        }

        function test_textBoxFadesAfterTheMouseLeaves() {
            var bubble = create({ model: model({ fresh: false }) });
            mouseMove(bubble, 5, 5);
            verify(bubble.textBoxShown);
            mouseMove(top, 590, 390);
            tryCompare(bubble, "textBoxShown", false, 1000);
            tryCompare(textBox(bubble), "opacity", 0, 1000);
            verify(!textBox(bubble).visible);
        }

        function test_textBoxStaysWhileHovered() {
            var bubble = create({ model: model({ fresh: false }) });
            mouseMove(bubble, 5, 5);
            mouseMove(top, 590, 390);
            mouseMove(bubble, 6, 6);
            wait(100);
            verify(bubble.textBoxShown);
        }

        function test_hoverShowsTheTextBoxAgain() {
            var bubble = create({ model: model({ fresh: false }) });
            mouseMove(bubble, 5, 5);
            mouseMove(top, 590, 390);
            tryCompare(bubble, "textBoxShown", false, 1000);
            mouseMove(bubble, 5, 5);
            verify(bubble.textBoxShown);
        }

        function test_readsTheModelWithoutWritingBack() {
            var note = model({ text: "Skull turns", x: 40, y: 12 });
            var writesBefore = note.writes;
            var bubble = create({ model: note, timeScale: 2.0 });
            compare(bubble.commentText, "Skull turns");
            compare(bubble.xPos, 40);
            compare(bubble.yPos, 12);
            compare(bubble.x, 80);
            compare(bubble.y, 12);
            compare(note.writes, writesBefore);
        }

        function test_followsModelChanges() {
            var note = model({});
            var bubble = create({ model: note });
            note.text = "Fog on";
            note.x = 100;
            note.y = 50;
            compare(bubble.commentText, "Fog on");
            compare(bubble.xPos, 100);
            compare(bubble.yPos, 50);
        }

        function test_typingWritesTheModel() {
            var note = model({ text: "" });
            var bubble = create({ model: note });
            verify(textField(bubble).activeFocus);
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_O);
            compare(note.text, "bo");
        }

        function test_returnStartsTheHideTimer() {
            var note = model({ text: "" });
            var bubble = create({ model: note });
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Return);
            compare(note.text, "a");
            tryCompare(bubble, "textBoxShown", false, 1000);
        }

        function test_dragMovesTheModel() {
            var note = model({ x: 100, y: 100 });
            var bubble = create({ model: note, timeScale: 2.0 });
            compare(bubble.x, 200);
            mouseDrag(bubble, 5, 5, 60, 30);
            verify(bubble.x > 240);
            compare(bubble.xPos, Math.floor(bubble.x / 2));
            compare(note.x, bubble.xPos);
            compare(note.y, bubble.y);
            bubble.setTimeScale(1.0);
            compare(bubble.x, bubble.xPos);
        }

        function test_dragStopsAtTheOrigin() {
            var bubble = create({ model: model({ x: 10, y: 10 }) });
            mouseDrag(bubble, 5, 5, -200, -200);
            compare(bubble.x, 0);
            compare(bubble.y, 0);
            compare(bubble.model.x, 0);
            compare(bubble.model.y, 0);
        }

        function test_deleteButtonEmitsTheModel() {
            var note = model({});
            var bubble = create({ model: note });
            var spy = createTemporaryObject(spyComponent, top, { target: bubble, signalName: "deleteComment" });
            var button = deleteButton(bubble);
            mouseMove(button, 10, 10);
            compare(button.color, "#c7c7c7");
            mouseClick(button, 10, 10);
            compare(spy.count, 1);
            compare(spy.signalArguments[0][0], note);
        }

        function test_losingTheFocusDeactivates() {
            var bubble = create({ model: model({}) });
            tryCompare(bubble, "active", true);
            elsewhere.forceActiveFocus();
            tryCompare(bubble, "active", false);
            verify(String(bubble.source).indexOf("comment-normal.png") >= 0);
            verify(!textField(bubble).cursorVisible);
            tryCompare(bubble, "textBoxShown", false, 1000);
        }
    }
}
