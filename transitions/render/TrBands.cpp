/*
 * Deals out consecutive bands, carrying position and size between calls.
 */
#include "transitions/render/TrBands.h"

#include <cstdint>

bool TrBands::Next(int* start, int* size)
{
  if (m_i >= m_n) return false;
  const int64_t reach = m_s + static_cast<int64_t>(m_q) * (m_n - m_i);
  // Total 10, n 3 and q 3 give sizes 4, 3, 3.
  if (reach > m_total) --m_q;
  else if (reach < m_total) ++m_q;
  int q = m_i == m_n - 1 ? m_total - m_s : m_q;
  if (q < 0) q = 0;
  if (q > m_total - m_s) q = m_total - m_s;
  *start = m_s;
  *size = q;
  m_s += q;
  ++m_i;
  return true;
}
