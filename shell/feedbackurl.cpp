/*
 * Turns the CALC_FEEDBACK_URL build setting into the shared feedback address.
 */
#include "feedbackurl.h"

#include "buildconfig.h"

const QString FeedbackUrl = QStringLiteral(CALC_FEEDBACK_URL);
