#pragma once
// The menu action of the power distributor module.

// Registers "act_ec_pdq": the list "配电器检定", one window at a time.
void RegisterDistributorActions();
