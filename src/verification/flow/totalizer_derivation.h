#pragma once
// The flow totalizer's derivation (the record's "保存" compares the record with it): from the
// record as stored, every figure its error computations write.
// - 瞬时流量 (szwd_sublljs1, "r_temp1"): each point's flow error wc and heat error wcrs (blank
//   beside a standard or shown value not there), the largest flow error sjzdwc;
// - 累积流量 / 累积热量: the difference, error and result l1cz, l1wc, sz1 / l2cz, l2wc, sz2 from
//   the initial and final readings and the standard total (blank while one is not there);
// - 补偿参量显示值, 输出信号检测, 定量控制 ("r_temp2" … "r_temp4"): each error row and the results
//   sz3, sz4, jydz.
// Each is written by its group's "4.误差计算" (named by the button's object name). And the
// standard values the groups' set-up and "数据推算" write, from the points, the companions, the
// medium and the property routines (`lookups`):
// - the instantaneous points' signals, densities, standard flows and heat, and yxwc;
// - l1bzz, fzr; l2bzzzl, l2bzz, ljrlyl, ljrlwd1;
// - the output signal's theoretical row; the compensation display's theoretical rows.
#include "derivation.h"

namespace flow {

// The columns of szwd_sublljs1 in the order of the point grid's columns.
const QStringList &InstantTableColumns();

class FlowLookups;

derivation::Figures Derive(const derivation::StoredRecord &record, const FlowLookups &lookups);

} // namespace flow
