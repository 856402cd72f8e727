import QtQuick 2.1
import QtQuick.Controls 1.2
import QtTest 1.0
import "qrc:/qml/qml/Kelvora/Styles"
import "TestHelpers.js" as Helpers

Item {
    id: top
    width: 400
    height: 400

    ScrollView {
        id: view
        width: 200
        height: 300
        style: KVscrollViewStyle {}

        Rectangle {
            width: 180
            height: 900
            color: "white"
        }
    }

    TestCase {
        name: "KVscrollViewStyle"
        when: windowShown

        function pieces(name) {
            return Helpers.findAll(view, function(item) {
                return item.source !== undefined && String(item.source).indexOf("/" + name + "-") >= 0
                        && item.visible;
            });
        }

        function test_barUsesTheSkin() {
            tryVerify(function() { return pieces("scrollbar-Y-top").length > 0; });
            verify(Helpers.findFirst(view, function(item) {
                return String(item.source) === "qrc:/img/scrollbar/scrollbar-Y-bg.png";
            }) !== null);
            verify(pieces("scrollbar-Y-top").length === 1);
            verify(pieces("scrollbar-Y-bottom").length === 1);
        }

        function test_handleStretchesItsMiddlePieces() {
            tryVerify(function() { return pieces("scroller-Y-mid").length > 0; });
            var top2 = pieces("scroller-Y-top2");
            var stretch = pieces("scroller-Y-top");
            var mid = pieces("scroller-Y-mid");
            var bot = pieces("scroller-Y-bot");
            compare(top2.length, 1);
            compare(stretch.length, 2);
            compare(mid.length, 1);
            compare(bot.length, 1);
            var handle = top2[0].parent.parent;
            verify(handle.height > 23);
            compare(stretch[0].height, (handle.height - 15 - 8) / 2);
            compare(stretch[1].height, stretch[0].height);
            compare(top2[0].height + stretch[0].height * 2 + mid[0].height + bot[0].height, handle.height);
            verify(String(mid[0].source).indexOf("-normal.png") >= 0);
        }
    }
}
