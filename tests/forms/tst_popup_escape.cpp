// Escape with a pop-up open (a combo box's list, a calendar, a menu)
// closes the pop-up and leaves the window open; the next Escape closes the
// window through its short cut.
#include "forms/C_Form5.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDateEdit>
#include <QMenu>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Offers one source for each kind of pop-up. All three are children of the form and go with it.
class PopupForm : public TF_Single_Form5
{
public:
    QComboBox *combo;
    QDateEdit *date;
    QMenu *menu;
    PopupForm()
    {
        auto *body = new QVBoxLayout;
        formLayout()->addLayout(body);
        combo = new QComboBox(this);
        combo->addItems({QStringLiteral("Um"), QStringLiteral("Dois"), QStringLiteral("Três")});
        body->addWidget(combo);
        date = new QDateEdit(QDate(2026, 12, 15), this);
        // Without this the date edit shows step arrows instead of a drop-down button, and there
        // would be no calendar to open.
        date->setCalendarPopup(true);
        body->addWidget(date);
        menu = new QMenu(this);
        menu->addAction(QStringLiteral("Item"));
        resize(300, 200);
    }
};

} // namespace

class TestPopupEscape : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escapeClosesThePopupFirst_data()
    {
        QTest::addColumn<QString>("popup");
        QTest::newRow("combo box list") << "combo";
        QTest::newRow("calendar") << "calendar";
        // Any name other than "combo" and "calendar" ends in the menu branch of the test, so a new
        // kind of pop-up needs a branch as well as a row.
        QTest::newRow("menu") << "menu";
    }
    void escapeClosesThePopupFirst()
    {
        QFETCH(QString, popup);
        PopupForm form;
        form.show();
        QApplication::setActiveWindow(&form);
        QVERIFY(QTest::qWaitForWindowActive(&form));

        if (popup == QLatin1String("combo")) {
            form.combo->setFocus();
            form.combo->showPopup();
        } else if (popup == QLatin1String("calendar")) {
            form.date->setFocus();
            // QDateEdit has no public call that opens its calendar, so the test clicks the
            // drop-down button, 6 pixels from the right edge.
            QTest::mouseClick(form.date, Qt::LeftButton, {}, QPoint(form.date->width() - 6, form.date->height() / 2));
        } else {
            form.combo->setFocus();
            form.menu->popup(form.mapToGlobal(QPoint(10, 10)));
        }
        QTRY_VERIFY(QApplication::activePopupWidget());

        // Keys as the window system delivers them: to the window.
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!QApplication::activePopupWidget());
        // Checked before the second Escape; otherwise a form closed by the first one would go
        // unnoticed.
        QVERIFY(form.isVisible());

        // Same key, same window: only the missing pop-up makes it close the form this time.
        QTest::keyClick(form.windowHandle(), Qt::Key_Escape);
        QTRY_VERIFY(!form.isVisible());
    }
};

QTEST_MAIN(TestPopupEscape)
#include "tst_popup_escape.moc"
