#include "insulcoatbody.h"

InsulcoatBody::InsulcoatBody(QWidget *parent) : QWidget(parent) {}
