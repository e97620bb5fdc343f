#pragma once
#include <QDialog>
#include <QIcon>

class QFrame;
class QHBoxLayout;
class QToolButton;
class QVBoxLayout;

// Root of the system's windows: the white tool bar frame across the top and
// the family's look. No behaviour of its own.
//
// Layout: formLayout() is the window's vertical layout; Panel_ToolBar is its
// first item and a descendant adds its own content below it. ToolBar1 lays
// its buttons out left to right (toolBarLayout()); a speed button can be
// hidden and shown with QWidget::setVisible like any other widget.
class TF_Global_Form5 : public QDialog
{
    Q_OBJECT
public:
    explicit TF_Global_Form5(QWidget *parent = nullptr);
    ~TF_Global_Form5() override;

    QFrame *Panel_ToolBar = nullptr;
    QFrame *Panel_TopToolBar = nullptr;
    QWidget *ToolBar1 = nullptr;
    QFrame *Bevel_Panel = nullptr;
    QFrame *Panel_Separator_1 = nullptr;

    QVBoxLayout *formLayout() const { return m_formLayout; }
    QHBoxLayout *toolBarLayout() const { return m_toolBarLayout; }

    // Appends a speed button (or a divider) to ToolBar1.
    QToolButton *addSpeedButton(const QString &name, const QString &caption, const QString &hint,
                                const QIcon &glyph = {});
    QFrame *addToolDivider(const QString &name);

    // The family's look, for windows that share it without descending from
    // this class (the report form base).
    enum class Glyph { Sair, Localiza, Detalhe, Imprime, Grafico, Visualiza, Exporta };
    static QIcon glyph(Glyph which);
    static QFont formFont();
    static QFont speedButtonFont();
    // A flat 65 x 26 button, glyph above the caption, bold navy text, hint
    // as tool tip, never taking the focus (so the focused field keeps it).
    static QToolButton *createSpeedButton(QWidget *parent, const QString &name, const QString &caption,
                                          const QString &hint, const QIcon &glyph = {});
    static constexpr int SpeedButtonWidth = 65;
    static constexpr int SpeedButtonHeight = 26;

protected:
    // A fixed single border (the default) keeps the size the window has
    // when first shown; a sizeable one can be resized.
    void setSizeable(bool on);
    bool isSizeable() const { return m_sizeable; }
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_formLayout = nullptr;
    QHBoxLayout *m_toolBarLayout = nullptr;
    bool m_sizeable = false;
};
