/*
 * Chooses the page for a kind. A kind whose id is listed in PageClasses gets its named class, and
 * any other kind gets the generic PfxKindStakeWidget built from its description.
 */
#include "pilepagefactory.h"

#include "kinddescription.h"
#include "pfxkindstakewidget.h"
#include "pfxstakewidgets.h"

namespace {

// One creator per page class, so that the table can hold plain function pointers.
template <class Page> QWidget *create(QWidget *parent)
{
    return new Page(parent);
}

// The page classes by the id of the kind they show.
struct PageClass
{
    const char *kindId;
    QWidget *(*create)(QWidget *parent);
};

const PageClass PageClasses[] = {
    {"rectangular-pile", &create<PfxRectangularStakeWidget>},
    {"circular-pile", &create<PfxCirculeStakeWidget>},
    {"ball-bottom-pile", &create<PfxCirculeBallStakeWidget>},
    {"well-pile-1", &create<PfxWellPile1StakeWidget>},
    {"well-pile-2", &create<PfxWellPile2StakeWidget>},
};

} // namespace

QWidget *createPilePage(const KindDescription &kind, QWidget *parent)
{
    for (const PageClass &page : PageClasses) {
        // The first entry with a matching id wins; the ids are compared as Latin-1 text.
        if (kind.id == QLatin1String(page.kindId))
            return page.create(parent);
    }
    return new PfxKindStakeWidget(kind, parent);
}
