/*
 * Defines the static iid members that the two interface classes declare.
 */
#include "nks/NksInterfaces.h"

namespace nks
{

    DEF_CLASS_IID (INKS1Plugin)
    DEF_CLASS_IID (INKSMetadataPlugin)

}   // namespace nks
