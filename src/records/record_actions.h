#pragma once
// Registers the menu actions of the asset and business record windows that exist.
void RegisterRecordActions();
