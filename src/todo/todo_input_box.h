// The To Do window's text boxes (the input box and the full-text box): a
// multi-line box that keeps an item's text safe for the ".dta" as it is typed
// or pasted, and tells the window of presses and the Enter key.
#pragma once

#include <QPlainTextEdit>

namespace td {

class ToDoInputBox : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit ToDoInputBox(QWidget* parent = nullptr);

    // The box's text as one QString, line breaks as "\n".
    QString text() const { return toPlainText(); }
    void setText(const QString& text);

signals:
    void pressed();      // a mouse button went down in the box
    void enterPressed(); // after Enter has started a new line
    void refused();      // a typed or pasted text was cut to the longest item

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void insertFromMimeData(const QMimeData* source) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;

private:
    // Straight double quotes become curly ones and the text is cut to the
    // longest item, the cursor kept where it was.
    void keepTextSafe();
    bool fixing_ = false;
};

// The text with each straight double quote turned into a curly one, by the
// same rule as the files' (opening at the start and after a blank, a line
// break or an opening bracket).
QString curlQuotes(const QString& text);

} // namespace td
