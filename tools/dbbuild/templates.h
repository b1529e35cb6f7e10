#pragma once
// The shipped report templates in "报表" beside the program and their bindings (table bb of the
// program's database), brought up to the shipped version by an update.
//
// A shipped template the user has not changed is replaced by the newly shipped one, with its
// bindings; one the user changed (or whose bindings the user drew again in the designer) is
// kept, as is every workbook the user made; the update says which it kept and why. "Not
// changed" means equal to a version shipped before: the versions shipped before installations
// kept a record (listed in a manifest kept with the sources) and the versions this installation
// was given since (its record, "报表/.shipped", which every update adds the newly shipped
// version to).
//
// A workbook's fingerprint is the SHA-256 of its parts (name, size, content, in name order)
// but for docProps/core.xml, which holds the time it was written: two builds of one template
// version give one fingerprint. A pair's bindings' fingerprint is that of its rows (control,
// cell, detail; NULL as empty) in sorted order, so the designer's reordering is no change.
#include "common.h"

// Prints the fingerprints of the shipped set in the folder (its workbooks and the bindings of
// its bb.csv), one line each, in the form of the manifest and the record:
//   file <TAB> template <TAB> fingerprint
//   bind <TAB> template <TAB> editor <TAB> fingerprint
int printShipped(const fs::path &folder);

// The update of the templates in `target` from the shipped set in `shipped` (workbooks and
// bb.csv), with the bindings in `database` (left alone when it does not exist), knowing the
// earlier shipped versions from `manifest` and the target's record.
int updateTemplates(const fs::path &shipped, const fs::path &manifest, const fs::path &target, const fs::path &database);
