/*
 * Each page message goes straight to the handler given at construction; an empty handler drops it.
 */
#include "TrailerEvents.h"

TrailerEvents::TrailerEvents(Handler handler, QObject *parent)
    : QObject(parent)
    , m_handler(std::move(handler))
{
}

void TrailerEvents::avisar(const QString &message)
{
    if (m_handler)
        m_handler(message);
}
