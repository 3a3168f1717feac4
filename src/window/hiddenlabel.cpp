#include "hiddenlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>

namespace {

class HiddenLabelAccessible : public QAccessibleWidget
{
public:
    explicit HiddenLabelAccessible(QWidget *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QAccessible::State state() const override
    {
        QAccessible::State hidden = QAccessibleWidget::state();
        hidden.invisible = true;
        return hidden;
    }

    QString text(QAccessible::Text) const override { return {}; }
};

QAccessibleInterface *hiddenLabelAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String(HiddenLabel::staticMetaObject.className()) && object
        && object->isWidgetType())
        return new HiddenLabelAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace

HiddenLabel::HiddenLabel(const QColor &background, const QRect &box, QWidget *parent)
    : QLabel(parent)
{
    // Qt keeps the first accessible interface it makes for a widget, so the factory must be
    // in place before anything can ask for this label's. Qt installs a factory only once.
    QAccessible::installFactory(hiddenLabelAccessible);
    setTextFormat(Qt::PlainText);
    setGeometry(box);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, background);
    setPalette(colours);
}
