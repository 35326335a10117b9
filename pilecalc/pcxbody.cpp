#include "pcxbody.h"

PcxBody::PcxBody(QWidget *parent) : QWidget(parent) {}
