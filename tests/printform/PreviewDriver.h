#pragma once
// The preview window shown for a test to drive, keys pressed where a
// user's keys go, and the sample report the preview tests start from.
#include "PrintFormFixture.h"
#include "support/TestLocale.h"
#include "forms/U_Preview.h"
#include "platform/report_view/PageViewer.h"

#include <QApplication>
#include <QScrollBar>
#include <QtTest>
#include <functional>

using Zoom = rpt::PageViewer::ZoomSetting;

// A preview window shown the way Execute shows it, but not modal, so the
// test can drive it.
struct Shown
{
    TF_Preview window;
    // `firstPagesMs`: how long the run lays out before its first page
    // shows; `prepare` runs before the window shows.
    explicit Shown(rpt::Report *report, int firstPagesMs = 300, const std::function<void(TF_Preview &)> &prepare = {})
    {
        window.ppViewer1->setReport(report);
        window.ppViewer1->setFirstPagesTime(firstPagesMs);
        if (prepare)
            prepare(window);
        window.setWindowState(Qt::WindowMaximized);
        window.show();
        QApplication::setActiveWindow(&window);
        if (!QTest::qWaitForWindowActive(&window))
            qFatal("the preview window did not become active");
    }
    QScrollBar *vbar() const { return window.ppViewer1->verticalScrollBar(); }
    QScrollBar *hbar() const { return window.ppViewer1->horizontalScrollBar(); }
    int page() const { return window.ppViewer1->absolutePageNo(); }
};

// Keys go where the user's keys go: to the focused control.
inline void press(int key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    QWidget *focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, Qt::Key(key), mods);
}

// The database and a six-page sample report, made once; the report's run
// count cleared before each test.
class PreviewTest : public QObject
{
    Q_OBJECT
protected:
    std::unique_ptr<DbFixture> m_db;
    std::unique_ptr<SampleReport> m_sample;   // six pages

private Q_SLOTS:
    void initTestCase()
    {
        useBrazilianLocale();
        m_db = std::make_unique<DbFixture>();
        m_sample = std::make_unique<SampleReport>(220);
    }
    void cleanupTestCase()
    {
        m_sample.reset();
        m_db.reset();
    }
    void init() { m_sample->runs = 0; }
};
