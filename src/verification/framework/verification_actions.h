#pragma once
// Registers the menu actions of the verification modules whose windows exist.
void RegisterVerificationActions();
