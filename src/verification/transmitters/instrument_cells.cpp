/*
 * Builds the not-a-number message by joining point and caption into one place name.
 */
#include "instrument_cells.h"

#include "needed_readings.h"
#include "numtext.h"
#include "publicfun.h"

namespace transmitters {

QString BadNumberMessage(const QString &where, const QString &what, const QString &text)
{
    return gridtexts::NotANumberMessage(PlaceName({where, what}), text);
}

} // namespace transmitters
