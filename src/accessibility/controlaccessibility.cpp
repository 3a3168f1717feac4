#include "controlaccessibility.h"

#include "accessibilitybusguard.h"
#include "announcer.h"
#include "guesseditaccessible.h"
#include "statusbar.h"
#include "statuslineaccessible.h"
#include "widgets/autosizelabel.h"
#include "widgets/guessedit.h"
#include "widgets/hiddenlabel.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QCoreApplication>

namespace {

// Seen as invisible and without text, or a screen reader would read the hidden value aloud.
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

// As large as the labels inside: the bar itself covers the whole window, and a screen
// reader or magnifier going by its extent would take the whole window for the status line.
class StatusBarAccessible : public QAccessibleWidget
{
public:
    explicit StatusBarAccessible(QWidget *bar)
        : QAccessibleWidget(bar, QAccessible::StatusBar)
    {
    }

    QRect rect() const override
    {
        QRect labels;
        for (int i = 0; i < childCount(); ++i) {
            const QAccessibleInterface *inside = child(i);
            if (inside && !inside->state().invisible)
                labels |= inside->rect();
        }
        return labels;
    }
};

bool is(const QString &className, const QMetaObject &type)
{
    return className == QLatin1String(type.className());
}

// Asked for every class of a widget's from the most derived up, before Qt's own factory.
QAccessibleInterface *controlAccessible(const QString &className, QObject *object)
{
    if (!object || !object->isWidgetType())
        return nullptr;
    auto *widget = static_cast<QWidget *>(object);
    if (is(className, GuessEdit::staticMetaObject))
        return new GuessEditAccessible(static_cast<GuessEdit *>(widget));
    if (is(className, HiddenLabel::staticMetaObject))
        return new HiddenLabelAccessible(widget);
    if (is(className, StatusBar::staticMetaObject))
        return new StatusBarAccessible(widget);
    if (is(className, AutoSizeLabel::staticMetaObject)
        && qobject_cast<StatusBar *>(widget->parentWidget()))
        return new StatusLineAccessible(static_cast<AutoSizeLabel *>(widget));
    if (is(className, Announcer::staticMetaObject))
        return new QAccessibleWidget(widget, QAccessible::Notification);
    if (is(className, QWidget::staticMetaObject) && widget->isWindow())
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installControlAccessibility()
{
    QAccessible::installFactory(controlAccessible);
    QCoreApplication *application = QCoreApplication::instance();
    if (application && !application->findChild<AccessibilityBusGuard *>())
        new AccessibilityBusGuard(application);
}
