#pragma once
// Registers the menu actions of the asset and business records (ActionRegistry).
void RegisterRecordActions();

// Opens an asset in the editor with saving disabled: the navigation page's reminder grids.
void OpenAssetForViewing(int assetId);
