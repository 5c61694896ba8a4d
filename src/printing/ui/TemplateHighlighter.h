#pragma once

// Colours the text of a report template in the template editor: element names, attribute
// names and values, [expressions] in texts, comments.

#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

class TemplateHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT
public:
    explicit TemplateHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    QTextCharFormat tag_, attribute_, value_, expression_, m_comment;
    QRegularExpression tagRe_, attributeRe_, valueRe_, m_expressionRe;
};
