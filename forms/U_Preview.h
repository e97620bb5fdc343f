#pragma once
#include "PreviewExport.h"

#include <QDialog>

class QAction;
class QComboBox;
class QFrame;
class QLabel;
class QMenu;
class QSplitter;
class QToolButton;
class TNumEdit;
namespace rpt {
class OutlineView;
class PageViewer;
class Report;
}

// The window a report is shown in: close and print, paging, a page field,
// a zoom box, a status line, keyboard paging in the page field and a
// pop-up menu whose short cuts work wherever the focus is.
//
// The report is generated when the page field first takes the focus, which
// happens as soon as the window opens (it is first in tab order).
//
// Beside the viewer, an outline panel (hidden when the window opens; F9 or
// the menu's "Índice" shows and hides it) lists the report's outline: a
// node per run of a group that asks for one, with its pages under it, and
// page nodes; clicking a node goes to its place.
class TF_Preview : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Preview(QWidget *parent = nullptr);
    ~TF_Preview() override;

    QFrame *ToolBar1 = nullptr;
    QToolButton *B_Sair = nullptr;
    QToolButton *B_Imprime = nullptr;
    QToolButton *B_Exporta = nullptr;    // enabled once every page is laid out
    QFrame *ToolButton7 = nullptr;       // divider
    QFrame *Panel4 = nullptr;
    QFrame *Panel2 = nullptr;            // paging group
    QLabel *Label2 = nullptr;
    QToolButton *SpeedButton3 = nullptr; // first page
    QToolButton *SpeedButton4 = nullptr; // previous page
    TNumEdit *NumEdit1 = nullptr;        // page number
    QToolButton *SpeedButton5 = nullptr; // next page
    QToolButton *SpeedButton6 = nullptr; // last page
    QFrame *Panel3 = nullptr;            // zoom group
    QLabel *Label3 = nullptr;
    QComboBox *AdrockComboBox1 = nullptr;
    QSplitter *Splitter1 = nullptr;      // outline panel | viewer
    rpt::OutlineView *ppOutline1 = nullptr;
    rpt::PageViewer *ppViewer1 = nullptr;
    QFrame *Panel1 = nullptr;
    QLabel *L_Status = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *Imprime1 = nullptr;
    QAction *Exporta1 = nullptr;         // Ctrl+S
    QAction *N1 = nullptr;
    QAction *Irparapgina1 = nullptr;
    QAction *Zoom1 = nullptr;
    QAction *Indice1 = nullptr;          // outline panel, F9
    QAction *N3 = nullptr;
    QAction *Sair1 = nullptr;

    // Shows `Report` (its device type already "Screen") maximised and
    // modal; returns when the window closes.
    void Execute(rpt::Report *Report);

    // The report's pages are in the viewer.
    bool executed() const { return Executed; }

    // What "Exporta" saves besides the pages: the listing's rows, under a
    // proposed name. Without it, the pages as PDF under the window's title.
    void setExport(forms::PreviewExport exporter);
    forms::PreviewExport &exporter() { return m_export; }

    // --- handlers ---------------------------------------------------------------
    void FormShow(QObject *Sender);
    void NumEdit1Enter(QObject *Sender);
    void NumEdit1Exit(QObject *Sender);
    void NumEdit1KeyDown(QObject *Sender, int Key, Qt::KeyboardModifiers Shift);
    void ppViewer1PageChange(QObject *Sender);
    void ppViewer1StatusChange(QObject *Sender);
    void SpeedButton3Click(QObject *Sender);
    void SpeedButton4Click(QObject *Sender);
    void SpeedButton5Click(QObject *Sender);
    void SpeedButton6Click(QObject *Sender);
    void AdrockComboBox1Change(QObject *Sender);
    void B_ImprimeClick(QObject *Sender);
    // Saves the pages (PDF) or the listing's rows (xlsx, CSV) to a file.
    void B_ExportaClick(QObject *Sender);
    void B_SairClick(QObject *Sender);
    void Imprime1Click(QObject *Sender);
    void Sair1Click(QObject *Sender);
    void Irparapgina1Click(QObject *Sender);
    void Zoom1Click(QObject *Sender);
    void Indice1Click(QObject *Sender);
    void ppOutline1NodeClick(int PageNo, double YMm);
    // Print and close, for buttons a window may add.
    void SpeedButton1Click(QObject *Sender);
    void SpeedButton2Click(QObject *Sender);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills the outline panel with the viewer's pages when it is shown.
    void refreshOutline();
    // Exporting waits for the last page.
    void enableExport();

    forms::PreviewExport m_export;

    bool Executed = false;
    int m_outlineWidth = 240;   // the panel's width when last shown
};
