#include "verification_hooks.h"

#include "binary_family.h"
#include "dblink.h"
#include "pickers.h"
#include "tbjb.h"

VerificationHooks::VerificationHooks()
    : pickStandard([](QWidget *parent) { return PickStandard(parent); })
    , pickDeviceType([](QWidget *parent) { return PickDeviceType(parent); })
    , pickVerifyingUnit([](QWidget *parent) { return PickVerifyingUnit(parent); })
    , pickPerson([](QWidget *parent) { return PickPerson(parent); })
    , pickOrganisation([](int kind, QWidget *parent) { return PickOrganisation(kind, parent); })
    , sendBinaryCommand([](int code, const QString &argument) {
        if (dm && dm->Link && dm->Link->Device)
            SendBinaryCommand(*dm->Link->Device, code, argument);
    })
{
}

VerificationHooks &Hooks()
{
    static VerificationHooks hooks;
    return hooks;
}
