/*
 * Shows the error box only when F_ReportFailure returns true for this number and description.
 */
#include "catalogue/screens/modDBInfo_S_Fill.h"

#include "controls/DialogSeam.h"
#include "services/modFailureOnce.h"

void S_ShowFailure(QWidget* parent, const Failure& failure) {
    if (F_ReportFailure(failure.number, failure.description)) S_ShowError(parent, failure.number, failure.description);
}
