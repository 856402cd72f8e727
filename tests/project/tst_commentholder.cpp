/*
 * Checks how comments are placed, owned, announced and removed by a CommentHolder, and how a
 * change to a comment reaches the project's save flag. The holder is the QObject parent of the
 * comments it makes, so removal and destruction are watched through QPointers. The save flag lives
 * in the Project singleton that all tests share, so a test clears it right before the step that
 * should set it.
 */
#include "project/comment.h"
#include "project/commentholder.h"
#include "project/project.h"

#include <QPointer>
#include <QSignalSpy>
#include <QtTest>

class TestCommentHolder : public QObject
{
    Q_OBJECT

private slots:
    void addCommentPlacesIt_data()
    {
        QTest::addColumn<int>("arguments");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedY");
        // A coordinate that is missing, zero or negative becomes 30, and each axis is judged
        // alone: (-5, 100) gives (30, 100), while (3, -1) gives (3, 30).
        QTest::newRow("no arguments") << 0 << 0 << 0 << 30 << 30;
        QTest::newRow("zero, zero") << 2 << 0 << 0 << 30 << 30;
        QTest::newRow("negative x") << 2 << -5 << 100 << 30 << 100;
        // The y column is not passed on in this row, because the one-argument overload is called.
        QTest::newRow("x only") << 1 << 70 << 0 << 70 << 30;
        QTest::newRow("both") << 2 << 12 << 8 << 12 << 8;
        QTest::newRow("negative y") << 2 << 3 << -1 << 3 << 30;
    }
    void addCommentPlacesIt()
    {
        QFETCH(int, arguments);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expectedX);
        QFETCH(int, expectedY);
        CommentHolder holder;
        Project::instance()->setSaveDirty(false);
        QSignalSpy changed(&holder, &CommentHolder::commentsChanged);
        // Through the meta-object, as QML calls the overloads.
        if (arguments == 0)
            QVERIFY(QMetaObject::invokeMethod(&holder, "addComment"));
        else if (arguments == 1)
            QVERIFY(QMetaObject::invokeMethod(&holder, "addComment", Q_ARG(int, x)));
        else
            QVERIFY(QMetaObject::invokeMethod(&holder, "addComment", Q_ARG(int, x), Q_ARG(int, y)));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(holder.commentList().size(), 1);
        Comment *comment = holder.commentList().first();
        QCOMPARE(comment->x(), expectedX);
        QCOMPARE(comment->y(), expectedY);
        QCOMPARE(comment->text(), QStringLiteral("Enter comment"));
        QCOMPARE(comment->parent(), &holder);
        // The signal carries the new list, so a listener need not ask the holder again.
        QCOMPARE(changed.at(0).at(0).value<QList<QObject *>>(), holder.comments());
        QVERIFY(Project::instance()->saveDirty());
    }

    // A comment of another holder and a null pointer are both ignored without a signal. Only a
    // comment in the holder's own list is taken out and destroyed.
    void removeCommentOnlyItsOwn()
    {
        CommentHolder holder;
        CommentHolder other;
        holder.addComment();
        other.addComment();
        QPointer<Comment> foreign = other.commentList().first();
        QSignalSpy changed(&holder, &CommentHolder::commentsChanged);
        holder.removeComment(foreign);
        holder.removeComment(nullptr);
        QCOMPARE(changed.count(), 0);
        QVERIFY(foreign);
        QCOMPARE(holder.commentList().size(), 1);

        QPointer<Comment> own = holder.commentList().first();
        Project::instance()->setSaveDirty(false);
        holder.removeComment(own);
        QCOMPARE(changed.count(), 1);
        QVERIFY(changed.at(0).at(0).value<QList<QObject *>>().isEmpty());
        // Null straight after the call, with no event loop in between, so removeComment() destroys
        // the comment at once and callers must not use the pointer afterwards.
        QVERIFY(own.isNull());
        QVERIFY(Project::instance()->saveDirty());
    }

    void commentSettersEmitEvenUnchanged_data()
    {
        QTest::addColumn<QString>("property");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("ownSignal");
        // 30 is the x a new comment already has, so this row writes the same value again.
        QTest::newRow("x unchanged") << "x" << QVariant(30) << QByteArray(SIGNAL(xChanged(int)));
        QTest::newRow("y") << "y" << QVariant(-4) << QByteArray(SIGNAL(yChanged(int)));
        QTest::newRow("text unchanged")
                << "text" << QVariant("Enter comment") << QByteArray(SIGNAL(textChanged(QString)));
        QTest::newRow("text") << "text" << QVariant("Scare here")
                              << QByteArray(SIGNAL(textChanged(QString)));
    }
    // Writes through the property system. Even an unchanged value emits the property's own signal
    // and commentChanged once each and marks the project as unsaved.
    void commentSettersEmitEvenUnchanged()
    {
        QFETCH(QString, property);
        QFETCH(QVariant, value);
        QFETCH(QByteArray, ownSignal);
        Comment comment;
        Project *project = Project::instance();
        project->setSaveDirty(false);
        project->setDeployDirty(false);
        QSignalSpy own(&comment, ownSignal.constData());
        QSignalSpy changed(&comment, &Comment::commentChanged);
        QVERIFY(comment.setProperty(qPrintable(property), value));
        QCOMPARE(own.count(), 1);
        QCOMPARE(own.at(0).at(0), value);
        QCOMPARE(changed.count(), 1);
        QVERIFY(project->saveDirty());
        // Comments are notes for the user and do not make a new deploy necessary.
        QVERIFY(!project->deployDirty());
    }

    // Giving a comment another parent is a matter of ownership, not of content, so commentChanged
    // stays quiet.
    void parentPropertyReparentsSilently()
    {
        CommentHolder holder;
        QObject other;
        Comment comment(&holder);
        QCOMPARE(comment.property("parent").value<QObject *>(), &holder);
        QSignalSpy changed(&comment, &Comment::commentChanged);
        QVERIFY(comment.setProperty("parent", QVariant::fromValue<QObject *>(&other)));
        QCOMPARE(comment.parent(), &other);
        QCOMPARE(changed.count(), 0);
        // The comment lives on the stack, so it is left without an owner before the locals go out
        // of scope.
        comment.setParent(nullptr);
    }

    void destroyingTheHolderDestroysItsComments()
    {
        // On the heap so that the test picks the moment of destruction and can look at the
        // QPointers afterwards.
        auto *holder = new CommentHolder();
        holder->addComment();
        holder->addComment(40, 40);
        QPointer<Comment> a = holder->commentList().at(0);
        QPointer<Comment> b = holder->commentList().at(1);
        delete holder;
        QVERIFY(a.isNull());
        QVERIFY(b.isNull());
    }
};

QTEST_MAIN(TestCommentHolder)
#include "tst_commentholder.moc"
