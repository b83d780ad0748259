/*
 * Binds a text name to each field of the two in-app product records, so that code working through
 * Members can reach them by name; a field added to either struct needs its own entry in the
 * matching list.
 */
#include "managers/store/StoreIapVO.h"

namespace driftkin {

void StoreIapDozad::describe(Members<StoreIapDozad>& m) {
    m.field("m_Id", &StoreIapDozad::m_Id)
        .field("m_ProductId", &StoreIapDozad::m_ProductId)
        .field("m_UsdPriceString", &StoreIapDozad::m_UsdPriceString);
}

void StoreIapVO::describe(Members<StoreIapVO>& m) {
    m.field("m_Id", &StoreIapVO::m_Id)
        .field("m_ProductId", &StoreIapVO::m_ProductId)
        .field("m_Title", &StoreIapVO::m_Title)
        .field("m_PriceLocale", &StoreIapVO::m_PriceLocale)
        .field("m_Description", &StoreIapVO::m_Description)
        .field("m_Identifier", &StoreIapVO::m_Identifier)
        .field("m_Price", &StoreIapVO::m_Price)
        .field("m_UsdPriceString", &StoreIapVO::m_UsdPriceString);
}

}  // namespace driftkin
