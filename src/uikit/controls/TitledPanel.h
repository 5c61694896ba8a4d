#pragma once

// A panel with an optional header bar (bold title and chevron toggle). Switching the toggle off
// collapses the panel to its header and hides its contents; switching it on brings back the
// height and exactly the contents that were visible. It draws its own thin frame lines.
// The contents lie below the header: the panel's top contents margin is the header's height
// while the header is shown, so a layout set on the panel keeps clear of it.

#include <QFrame>
#include <QList>

class QLabel;
class ChevronToggle;
class PanelHeader;

class TitledPanel : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QString header READ header WRITE setHeader)
    Q_PROPERTY(bool headerVisible READ headerVisible WRITE setHeaderVisible)
    Q_PROPERTY(int headerHeight READ headerHeight WRITE setHeaderHeight)
    Q_PROPERTY(QFont headerFont READ headerFont WRITE setHeaderFont)
    Q_PROPERTY(bool checked READ isChecked WRITE setChecked NOTIFY checkedChanged)
    Q_PROPERTY(bool checkedVisible READ checkedVisible WRITE setCheckedVisible)
    Q_PROPERTY(bool bottomLine READ bottomLine WRITE setBottomLine)
    Q_PROPERTY(bool colorDefault READ colorDefault WRITE setColorDefault)
    Q_PROPERTY(bool paddingBevel READ paddingBevel WRITE setPaddingBevel)
public:
    // Edges of the frame band drawn along the outer edge (the bevel).
    enum BevelEdge { EdgeLeft = 1, EdgeTop = 2, EdgeRight = 4, EdgeBottom = 8, EdgeAll = 15 };

    explicit TitledPanel(QWidget *parent = nullptr);

    QString header() const;
    void setHeader(const QString &text);
    bool headerVisible() const { return m_headerVisible; }
    void setHeaderVisible(bool visible);
    int headerHeight() const { return m_headerHeight; }
    void setHeaderHeight(int height);
    QFont headerFont() const;
    void setHeaderFont(const QFont &font);

    bool isChecked() const { return m_checked; }
    // Collapses (false) or expands (true) the panel, as a click on the toggle does.
    void setChecked(bool checked);
    bool checkedVisible() const { return m_checkedVisible; }
    void setCheckedVisible(bool visible);

    bool bottomLine() const { return m_bottomLine; }
    void setBottomLine(bool on);
    bool colorDefault() const { return m_colorDefault; }
    void setColorDefault(bool on);
    bool paddingBevel() const { return m_paddingBevel; }
    void setPaddingBevel(bool on);

    // The frame band: which edges (BevelEdge bits, 0 none) and how wide.
    void setBevel(int edges, int width);
    int bevelEdges() const { return m_bevelEdges; }
    int bevelWidth() const { return m_bevelWidth; }
    // The padding inside the panel (below the header), as a layout uses it.
    void setPadding(const QMargins &padding);
    QMargins padding() const { return m_padding; }

    // The height the panel gets back when it expands (meaningful while collapsed).
    int restoreHeight() const { return m_restoreHeight; }

    PanelHeader *headerBar() const { return m_header; }
    QLabel *titleLabel() const;
    ChevronToggle *toggle() const;

    QSize sizeHint() const override;

signals:
    // After every change of the state (OnChecked).
    void checkedChanged(bool checked);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeTitle();
    void updateMargins();
    void applyChecked();

    PanelHeader *m_header;
    bool m_headerVisible = true;
    int m_headerHeight = 20;
    bool m_checked = true;
    bool m_checkedVisible = true;
    bool m_bottomLine = false;
    bool m_colorDefault = true;
    bool m_paddingBevel = false;
    int m_bevelEdges = 0;
    int m_bevelWidth = 1;
    QMargins m_padding;
    QList<bool> m_savedVisible;
    int m_restoreHeight = 0;
    bool m_toggling = false;
};
