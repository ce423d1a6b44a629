#pragma once

/// Tests the current agent's entries for the current month against what the tax office has fixed for it under
/// approved collection. 0 when every approval is met; otherwise -1, after showing the first that is not.
int CheckGSTaxApproved();
