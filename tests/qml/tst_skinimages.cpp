/*
 * Tests the skin's pictures as compiled into the resources. One hand-kept list of names feeds both
 * the check that each picture is readable, visible and accompanied by a double-density twin, and
 * the search for variants to compare. A separate table fixes the pixel sizes of selected pictures.
 * Variants are judged by the share of pixels that differ, and the function measuring it has a test
 * of its own. A picture absent from the list escapes the first check and the automatic pairing.
 */
#include <QFile>
#include <QImage>
#include <QtTest>

namespace {

QString skin(const QString &name)
{
    return QStringLiteral(":/img/") + name;
}

// stem-suffix.png for each suffix.
QStringList variants(const QString &stem, const QStringList &suffixes)
{
    QStringList names;
    // The stem "buttons/open" with "normal" and "hover" gives "buttons/open-normal.png" and
    // "buttons/open-hover.png".
    for (const QString &suffix : suffixes)
        names << stem + QLatin1Char('-') + suffix + QStringLiteral(".png");
    return names;
}

// Every image the screens of the user interface name.
QStringList namedImages()
{
    // These strings have to match the resource names letter for letter, including endings such as
    // "unactiv". A new picture is to be added here by hand.
    QStringList names = {"app-bg.png",
                         "top-menu.png",
                         "kelvora-logo.png",
                         "menu-buttons-bg.png",
                         "buttons-bg-3.png",
                         "buttons-bg-1.png",
                         "playback-bg.png",
                         "zantiroLogoWSlogan.png",
                         "controler.png",
                         "sidebar-top.png",
                         "sidebar-center.png",
                         "sidebar-bottom.png",
                         "white.png",
                         "timeline-top-left.png",
                         "timeline-top-center.png",
                         "time-slider-bg.png",
                         "timeline-startup-bg-scale_x.png",
                         "icons/playing.png",
                         "icons/timeline-startup.png",
                         "icons/timeline-normal.png",
                         "icons/90arrow.png",
                         "icons/delete.png",
                         "icons/refresh.png",
                         "buttons/player-pause-active.png",
                         "devices/device-bg.png",
                         "devices/expander-expanded.png",
                         "devices/expander-collapsed.png",
                         "scrollbar/scrollbar-X-bg.png",
                         "scrollbar/scrollbar-Y-bg.png",
                         "scrollbar/scrollbar-X-left-unactive.png",
                         "scrollbar/scrollbar-X-right-unactiv.png"};
    // Each stem is joined with each suffix, so four buttons and three states add twelve names.
    for (const char *button : {"newproject", "open", "save", "commentadd"})
        names << variants(QStringLiteral("buttons/") + button, {"normal", "hover", "click"});
    names << variants("buttons/player-play", {"normal", "active", "disabled"});
    names << variants("buttons/player-stop", {"normal", "active", "disabled"});
    // Each of these stems must have both a normal and a hover picture. A stem may itself end in a
    // state: "tab-left-unactive" leads to "tab-left-unactive-normal.png".
    for (const char *stem : {"buttons/comment",
                             "buttons/upload-button",
                             "tab-left",
                             "tab-right",
                             "tab-left-unactive",
                             "tab-right-unactive",
                             "addtimeline",
                             "scrollTabsLeft",
                             "scrollTabsRight",
                             "range-right",
                             "slider-pointer",
                             "devices/ico-configuration",
                             "scrollbar/scrollbar-X-left",
                             "scrollbar/scrollbar-X-right",
                             "scrollbar/scrollbar-Y-top",
                             "scrollbar/scrollbar-Y-bottom",
                             "scrollbar/scroller-X",
                             "scrollbar/scroller-Y-top2",
                             "scrollbar/scroller-Y-top",
                             "scrollbar/scroller-Y-mid",
                             "scrollbar/scroller-Y-bot"})
        names << variants(stem, {"normal", "hover"});
    // Each kind stands for two pictures, for instance "devices/device-relay.png" and
    // "devices/ico-relay.png".
    for (const char *kind : {"audio", "relay", "rcservo", "solidstate", "rftrigger"}) {
        names << QStringLiteral("devices/device-%1.png").arg(kind);
        names << QStringLiteral("devices/ico-%1.png").arg(kind);
    }
    return names;
}

// Share of pixels of two equally sized images whose colour or alpha differs noticeably.
double differingShare(const QImage &a, const QImage &b)
{
    // Both images are brought to one format with separate alpha, so a different storage format
    // alone does not count as a difference. The loops run over the size of the first image, hence
    // the callers' duty to pass equal sizes.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    int differing = 0;
    for (int row = 0; row < x.height(); ++row) {
        for (int column = 0; column < x.width(); ++column) {
            const QRgb p = x.pixel(column, row);
            const QRgb q = y.pixel(column, row);
            // The largest of the four channel differences decides, not their sum. White against
            // (0, 140, 223) differs by 255, 115 and 32 with equal alpha, so delta is 255. A delta
            // of exactly 24 still counts as the same.
            const int delta = qMax(qMax(qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q))),
                                   qMax(qAbs(qBlue(p) - qBlue(q)), qAbs(qAlpha(p) - qAlpha(q))));
            if (delta > 24)
                ++differing;
        }
    }
    // The cast comes before the division; with whole numbers 10 of 100 pixels would give 0 instead
    // of 0.1. The image must not be empty, as its area is the divisor.
    return double(differing) / (x.width() * x.height());
}

} // namespace

class TestSkinImages : public QObject
{
    Q_OBJECT

private slots:
    void everyNamedImageIsARealPicture_data()
    {
        QTest::addColumn<QString>("name");
        for (const QString &name : namedImages())
            QTest::newRow(qPrintable(name)) << name;
    }
    void everyNamedImageIsARealPicture()
    {
        QFETCH(QString, name);
        // Existence is tested apart from decoding, so the failure text tells a forgotten resource
        // from a damaged picture.
        QVERIFY2(QFile::exists(skin(name)), qPrintable(name + " is not in the resources"));
        QImage image(skin(name));
        QVERIFY2(!image.isNull(), qPrintable(name + " is not a readable PNG"));
        // Both limits are inclusive: each side may run from 4 to 512 pixels.
        QVERIFY(image.width() >= 4 && image.height() >= 4);
        QVERIFY(image.width() <= 512 && image.height() <= 512);
        bool drawn = false;
        const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
        // One pixel with some opacity is enough, and both loops stop as soon as it is found.
        for (int row = 0; row < argb.height() && !drawn; ++row) {
            for (int column = 0; column < argb.width() && !drawn; ++column)
                drawn = qAlpha(argb.pixel(column, row)) > 0;
        }
        QVERIFY2(drawn, qPrintable(name + " is fully transparent"));

        // Its twin for screens of twice the density: the same drawing, twice the pixels.
        QString twinName = name;
        twinName.replace(QStringLiteral(".png"), QStringLiteral("@2x.png"));
        const QImage twin(skin(twinName));
        QVERIFY2(!twin.isNull(), qPrintable(twinName + " is missing"));
        // One pixel of deviation is allowed: for a width of 8 the twin may be 15, 16 or 17 pixels
        // wide.
        QVERIFY(qAbs(twin.width() - 2 * image.width()) <= 1);
        QVERIFY(qAbs(twin.height() - 2 * image.height()) <= 1);
    }

    // Sizes the screens' layout is built around.
    void sizesTheLayoutRelyOn_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QSize>("size");
        // Sizes are those of the plain picture, in pixels. Changing a picture's size means
        // changing its row here as well as the twin that the test above measures against it.
        QTest::newRow("tool bar strip") << "top-menu.png" << QSize(8, 92);
        QTest::newRow("button box") << "menu-buttons-bg.png" << QSize(176, 40);
        QTest::newRow("controller box") << "controler.png" << QSize(379, 50);
        QTest::newRow("panel header") << "sidebar-top.png" << QSize(379, 32);
        QTest::newRow("panel centre") << "sidebar-center.png" << QSize(379, 8);
        QTest::newRow("panel bottom") << "sidebar-bottom.png" << QSize(379, 10);
        QTest::newRow("about logo") << "zantiroLogoWSlogan.png" << QSize(120, 123);
        // The two parts of a tab differ in width but share the height of 26.
        QTest::newRow("tab, left part") << "tab-left-normal.png" << QSize(140, 26);
        QTest::newRow("tab, right part") << "tab-right-normal.png" << QSize(22, 26);
        QTest::newRow("ruler strip") << "time-slider-bg.png" << QSize(8, 9);
        QTest::newRow("end handle") << "range-right-normal.png" << QSize(7, 18);
        QTest::newRow("scene row") << "timeline-startup-bg-scale_x.png" << QSize(8, 70);
        QTest::newRow("device tile") << "devices/device-bg.png" << QSize(80, 80);
        QTest::newRow("device icon") << "devices/device-relay.png" << QSize(74, 48);
        QTest::newRow("scroll bar arrow")
                << "scrollbar/scrollbar-X-left-normal.png" << QSize(15, 15);
        QTest::newRow("scroll bar, horizontal") << "scrollbar/scrollbar-X-bg.png" << QSize(8, 15);
        QTest::newRow("scroll bar, vertical") << "scrollbar/scrollbar-Y-bg.png" << QSize(15, 8);
        QTest::newRow("handle cap") << "scrollbar/scroller-Y-top2-normal.png" << QSize(15, 4);
        QTest::newRow("handle grip") << "scrollbar/scroller-Y-mid-normal.png" << QSize(15, 15);
        QTest::newRow("handle bottom") << "scrollbar/scroller-Y-bot-normal.png" << QSize(15, 4);
    }
    void sizesTheLayoutRelyOn()
    {
        QFETCH(QString, name);
        QFETCH(QSize, size);
        // A picture that cannot be loaded has the size 0x0, so it fails this comparison too.
        QCOMPARE(QImage(skin(name)).size(), size);
    }

    // Hover, pressed, active and disabled variants must be told apart at a glance.
    void variantsVisiblyDiffer_data()
    {
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("variant");
        const QStringList names = namedImages();
        for (const QString &name : names) {
            // Only a "-normal" picture serves as the base of a comparison; pictures without that
            // ending are covered by the pairs written out below.
            if (!name.endsWith(QLatin1String("-normal.png")))
                continue;
            // Cutting the ending from "scrollbar/scrollbar-X-left-normal.png" leaves
            // "scrollbar/scrollbar-X-left", to which the loop adds each suffix. The left arrow
            // finds its partner under "unactive" and the right one under "unactiv", so both
            // spellings are needed.
            const QString stem = name.left(name.size() - int(strlen("-normal.png")));
            for (const char *suffix :
                 {"hover", "click", "active", "disabled", "unactive", "unactiv"}) {
                const QString variant = stem + QLatin1Char('-') + suffix + QStringLiteral(".png");
                // Not each stem has each state, so combinations that the list does not name are
                // skipped. Removing a name from the list therefore also removes its comparison.
                if (names.contains(variant))
                    QTest::newRow(qPrintable(variant)) << name << variant;
            }
        }
        // These pairs have no common stem plus suffix, so the loop above cannot form them.
        QTest::newRow("pause against play") << "buttons/player-play-active.png"
                                            << "buttons/player-pause-active.png";
        QTest::newRow("selected against other tab") << "tab-left-normal.png"
                                                    << "tab-left-unactive-normal.png";
        QTest::newRow("expanded against collapsed") << "devices/expander-expanded.png"
                                                    << "devices/expander-collapsed.png";
    }
    void variantsVisiblyDiffer()
    {
        QFETCH(QString, base);
        QFETCH(QString, variant);
        const QImage a(skin(base));
        const QImage b(skin(variant));
        // Equal sizes are what differingShare needs, so this must come before it.
        QCOMPARE(b.size(), a.size());
        const double share = differingShare(a, b);
        // At least 4 percent of the pixels must differ. A tab part of 140x26 has 3640 pixels, so
        // 146 of them have to change noticeably.
        QVERIFY2(share >= 0.04,
                 qPrintable(QStringLiteral("only %1% of the pixels differ")
                                    .arg(share * 100, 0, 'f', 1)));
    }

    void differingShareMeasures()
    {
        QImage white(10, 10, QImage::Format_ARGB32);
        white.fill(Qt::white);
        QImage marked = white;
        // Recolours the top row, 10 of 100 pixels, for an expected share of 0.1. Writing to the
        // copy detaches it, so the white image stays as it was.
        for (int i = 0; i < 10; ++i)
            marked.setPixel(i, 0, qRgb(0, 140, 223));
        QCOMPARE(differingShare(white, white), 0.0);
        QCOMPARE(differingShare(white, marked), 0.1);
    }
};

// QImage works without a GUI application object, so these tests need no display.
QTEST_GUILESS_MAIN(TestSkinImages)
#include "tst_skinimages.moc"
