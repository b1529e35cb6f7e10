#pragma once
// Whether a running number is only shown (an editor proposes it when it opens) or taken for
// good (inside the transaction that stores it).
enum class CodeUse { Propose, Draw };
