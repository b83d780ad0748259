#pragma once

#include "platform/core/Core.h"

namespace driftkin {

/// An in-app product as the data file lists it.
struct StoreIapDozad : Object {
    /// What an in-app cost names in `itemID`.
    int m_Id = 0;
    std::string m_ProductId;
    std::string m_UsdPriceString;

    static void describe(Members<StoreIapDozad>& m);
};

/// An in-app product with the details that the billing service reported.
struct StoreIapVO final : Object {
    int m_Id = 0;
    std::string m_ProductId;
    std::string m_Title;
    std::string m_PriceLocale;
    std::string m_Description;
    std::string m_Identifier;
    double m_Price = 0;
    std::string m_UsdPriceString;

    static void describe(Members<StoreIapVO>& m);
};

}  // namespace driftkin
