// The data records of the commands' dialogs, with their field names, sizes
// and initial values. A field's name or alias is also the NAME of
// `lomaxa run COMMAND ... NAME=VALUE`.
#pragma once

#include "lomaxa/core/form.h"

namespace lomaxa::records {

Record RBDAT();   // prejed: rbdata (item 0..10, starts at 10), ildata (coefficient)
Record KD();      // m_copy: ccx, cdy, ccy, cdx
Record DD();      // posuv: cdx, cdy
Record KF();      // kor_xy: ky (Y percent), kx (X percent)
Record KV();      // konvrt: cdelta ("400"), rbdat (placement)
Record DV();      // distan: dv ("40")
Record DLGDAT();  // deldup: data (mode)

}  // namespace lomaxa::records
