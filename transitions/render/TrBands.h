#pragma once
// Band layout: n bands over total pixels, nominal size q. Before band i starting at s the
// size is corrected by one, down when s + q x (n - i) would overrun the total, up when it
// would fall short; the last band ends at the total.
class TrBands {
 public:
  TrBands(int total, int n, int q) : m_total(total), m_n(n), m_q(q) {}
  bool Next(int* start, int* size);
  int Index() const { return m_i - 1; }

 private:
  int m_total, m_n, m_q;
  int m_i = 0, m_s = 0;
};
