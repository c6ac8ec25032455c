/*
 * Joins a problem's message and its optional hint into the one line shown to the user.
 */
#include "downloads/DownloadProblem.h"

QString DownloadProblem::fullText() const
{
    return hint ? message + QLatin1Char(' ') + *hint : message;
}
