#pragma once
#include <QLineEdit>

// The edit of every numeric field. The number lives in the text; keystrokes
// are filtered so only a well-formed number can be typed; the raw number is
// shown while focused and a formatted one (grouped, fixed decimals) while
// not; leaving the field can be refused when the number is out of range.
// Separators come from the process default QLocale.
class TNumEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(Qt::Alignment Alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(int Decimals READ decimals WRITE setDecimals)
    Q_PROPERTY(double MaxValue READ maxValue WRITE setMaxValue)
    Q_PROPERTY(double MinValue READ minValue WRITE setMinValue)
    Q_PROPERTY(bool ShowSeparator READ showSeparator WRITE setShowSeparator)
    Q_PROPERTY(double Value READ value WRITE setValue)

public:
    explicit TNumEdit(QWidget *parent = nullptr);
    ~TNumEdit() override;

    // Left, right (default) or centre; editing and formatted display alike.
    // Hides QLineEdit::setAlignment so the field reselects its text.
    void setAlignment(Qt::Alignment alignment);

    int decimals() const { return FDecimals; }
    void setDecimals(int decimals);            // 0..255
    double maxValue() const { return FMaxValue; }
    void setMaxValue(double v) { FMaxValue = v; }
    double minValue() const { return FMinValue; }
    void setMinValue(double v) { FMinValue = v; }
    bool showSeparator() const { return FShowSeparator; }
    void setShowSeparator(bool on);

    // The text read as a number / the text written in fixed notation.
    double value() const { return TextToValue(text()); }
    void setValue(double v);

    // What the unfocused field shows.
    QString formattedText() const;

    // Text to number: digits and the first decimal separator count, anything
    // else is skipped; a leading "-" negates a non-zero number.
    static double TextToValue(const QString &text);
    // Rounded to `decimals` places, no grouping, locale decimal separator.
    static QString fixedText(double v, int decimals);
    // Like fixedText, with the integer digits grouped by three.
    static QString groupedText(double v, int decimals);

    // Called from a keyDown handler: the key goes no further.
    void suppressKey() { m_suppressKey = true; }

signals:
    // Focus came into the field (after the text became fixed notation,
    // before the text is selected).
    void entered();
    // Focus left with the number accepted. Not emitted when refused.
    void exited();
    // Focus tried to leave with the number outside MinValue..MaxValue. When
    // nothing is connected the field beeps instead.
    void outOfRange();
    // Every key press, before the field processes it.
    void keyDown(int key, Qt::KeyboardModifiers modifiers);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QChar FilterKey(QChar key);
    QChar ToggleSign(QChar key);
    QChar HandleDecimalSeparator(QChar key);
    QChar LimitDecimals(QChar key);
    bool CheckRange();
    QRect CalcTextMargins() const;

    void handleKey(QKeyEvent *event);
    bool fitsWidth(QChar key) const;
    int selStart() const;
    int selLength() const;
    bool allSelected() const { return selLength() == text().length(); }
    void replaceText(const QString &text, int caret);
    void selectAllIfFocused();

    int FDecimals = 2;
    double FMaxValue = 0;
    double FMinValue = 0;
    bool FShowSeparator = true;

    bool m_entered = false;        // focus came in and has not left yet
    bool m_inExit = false;         // exit processing under way
    bool m_selectOnClick = false;  // focused by the mouse press being handled
    bool m_suppressKey = false;
};
