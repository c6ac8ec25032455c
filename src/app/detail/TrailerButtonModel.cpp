/*
 * Both texts are built by TrailerPage from the stored title on each read.
 */
#include "TrailerButtonModel.h"

#include "TrailerPage.h"

QString TrailerButtonModel::toolTip() const
{
    return TrailerPage::buttonToolTip(m_title);
}

QString TrailerButtonModel::accessibleName() const
{
    return TrailerPage::buttonAccessibleName(m_title);
}
