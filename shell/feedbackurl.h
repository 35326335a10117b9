#pragma once

#include <QString>

// The page the pile calculator's "反馈" link opens; whoever ships the
// programs sets their own at build time.
extern const QString FeedbackUrl;
