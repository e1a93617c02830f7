// Bit-for-bit on purpose: every sort, split search and sum in this file follows the
// reference computation to the last bit, and tests/ml/golden_test.cpp holds it to the
// figures in tests/data/ml/golden_*.json. Regenerate those after changing a session there:
//   /usr/bin/python3 tests/data/ml/make_fixtures.py
#include "ml/models.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <numeric>

#include "ml/legacy_random.hpp"

namespace fondalia::ml {

namespace {

// Values closer than this are one value for the split search.
constexpr double kFeatureThreshold = 1e-7;
constexpr double kEpsilon = std::numeric_limits<double>::epsilon();
// Seeds handed down to trees lie in [0, 2^31 − 1).
constexpr std::int64_t kSeedRange = 0x7FFFFFFF;

// Sum in the pairwise order of the common array libraries: eight running sums over blocks
// of up to 128 values, halves added recursively above that. The mean of a target is taken
// this way so that it agrees to the last bit with reference computations.
double pairwise_sum(const double* a, std::size_t n) {
  if (n < 8) {
    double s = -0.0;
    for (std::size_t i = 0; i < n; ++i)
      s += a[i];
    return s;
  }
  if (n <= 128) {
    double r[8];
    for (int j = 0; j < 8; ++j)
      r[j] = a[j];
    std::size_t i = 8;
    for (; i < n - n % 8; i += 8)
      for (int j = 0; j < 8; ++j)
        r[j] += a[i + j];
    double s = ((r[0] + r[1]) + (r[2] + r[3])) + ((r[4] + r[5]) + (r[6] + r[7]));
    for (; i < n; ++i)
      s += a[i];
    return s;
  }
  std::size_t n2 = n / 2;
  n2 -= n2 % 8;
  return pairwise_sum(a, n2) + pairwise_sum(a + n2, n - n2);
}

}  // namespace

// ---------------------------------------------------------------- scaling

void StandardScaler::fit(const Matrix& x) {
  const Eigen::Index n = x.rows(), d = x.cols();
  mean_ = Vector::Zero(d);
  scale_ = Vector::Ones(d);
  if (n == 0) return;
  const double nn = static_cast<double>(n);
  for (Eigen::Index c = 0; c < d; ++c) {
    double sum = 0;
    for (Eigen::Index r = 0; r < n; ++r)
      sum += x(r, c);
    const double mean = sum / nn;
    // Two-pass variance with the rounding correction of the first pass.
    double sq = 0, correction = 0;
    for (Eigen::Index r = 0; r < n; ++r) {
      const double t = x(r, c) - mean;
      correction += t;
      sq += t * t;
    }
    const double var = (sq - correction * correction / nn) / nn;
    mean_(c) = mean;
    // A spread lost in rounding noise counts as none.
    const double bound = nn * kEpsilon * var + (nn * mean * kEpsilon) * (nn * mean * kEpsilon);
    scale_(c) = var <= bound ? 1.0 : std::sqrt(var);
  }
}

Matrix StandardScaler::transform(const Matrix& x) const {
  Matrix out = x;
  for (Eigen::Index r = 0; r < out.rows(); ++r)
    for (Eigen::Index c = 0; c < out.cols(); ++c)
      out(r, c) = (out(r, c) - mean_(c)) / scale_(c);
  return out;
}

// ---------------------------------------------------------------- trees

FeatureMatrix::FeatureMatrix(const Matrix& x)
    : rows(static_cast<int>(x.rows())), cols(static_cast<int>(x.cols())) {
  values.resize(static_cast<std::size_t>(rows) * cols);
  columns.resize(values.size());
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < cols; ++c) {
      const float v = static_cast<float>(x(r, c));
      values[static_cast<std::size_t>(r) * cols + c] = v;
      columns[static_cast<std::size_t>(c) * rows + r] = v;
    }
}

namespace {

// 32-bit xorshift step giving values in [0, 2^31).
std::uint32_t xorshift(std::uint32_t& state) {
  if (state == 0) state = 1;
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state % (0x7FFFFFFFu + 1u);
}

// In-place sort of values with their rows: introsort with a median-of-three pivot and a
// three-way partition, falling back to heapsort. The order it leaves among equal values
// decides the order of the sums below, so it is kept exactly as it is.
struct Keyed {
  float v;
  int row;
};

float median3(const Keyed* a, int n) {
  const float x = a[0].v, y = a[n / 2].v, z = a[n - 1].v;
  if (x < y) {
    if (y < z) return y;
    if (x < z) return z;
    return x;
  }
  if (y < z) return x < z ? x : z;
  return y;
}

void sift_down(Keyed* a, int start, int end) {
  int root = start;
  while (true) {
    const int child = root * 2 + 1;
    int max_i = root;
    if (child < end && a[max_i].v < a[child].v) max_i = child;
    if (child + 1 < end && a[max_i].v < a[child + 1].v) max_i = child + 1;
    if (max_i == root) return;
    std::swap(a[root], a[max_i]);
    root = max_i;
  }
}

void heapsort(Keyed* a, int n) {
  int start = (n - 2) / 2;
  while (true) {
    sift_down(a, start, n);
    if (start == 0) break;
    --start;
  }
  for (int end = n - 1; end > 0; --end) {
    std::swap(a[0], a[end]);
    sift_down(a, 0, end);
  }
}

void introsort(Keyed* a, int n, int max_depth) {
  while (n > 1) {
    if (max_depth <= 0) {
      heapsort(a, n);
      return;
    }
    --max_depth;
    const float pivot = median3(a, n);
    int i = 0, l = 0, r = n;
    while (i < r) {
      if (a[i].v < pivot) {
        std::swap(a[i], a[l]);
        ++i;
        ++l;
      } else if (a[i].v > pivot) {
        --r;
        std::swap(a[i], a[r]);
      } else {
        ++i;
      }
    }
    introsort(a, l, max_depth);
    a += r;
    n -= r;
  }
}

// Depth limit 2·⌊ln n⌋.
int depth_limit(int n) {
  static const std::vector<int> table = [] {
    std::vector<int> t(257);
    for (int i = 1; i < 257; ++i)
      t[i] = 2 * static_cast<int>(std::log(static_cast<double>(i)));
    return t;
  }();
  return n < 257 ? table[n] : 2 * static_cast<int>(std::log(static_cast<double>(n)));
}

void sort_values(Keyed* a, int n) {
  if (n == 0) return;
  introsort(a, n, depth_limit(n));
}

struct NodeTask {
  int node;
  int start, end;  // the node's rows: samples[start, end)
  int depth;
  double impurity;
  int n_constant;  // features known to be constant here
};

}  // namespace

void RegressionTree::fit(const FeatureMatrix& x, const std::vector<double>& y,
                         const std::vector<double>& weights, int max_depth, Criterion criterion,
                         std::uint32_t seed, std::vector<double>* fitted_values) {
  nodes_.clear();
  const int d = x.cols;
  const bool weighted = !weights.empty();
  // Weight and weighted target of every row, looked up in the inner loops.
  std::vector<double> wv(x.rows, 1.0), wyv(y.begin(), y.begin() + x.rows);
  if (weighted)
    for (int r = 0; r < x.rows; ++r) {
      wv[r] = weights[r];
      wyv[r] = weights[r] * y[r];
    }
  auto w = [&](int r) { return wv[r]; };

  // The rows taking part (weight not 0), reordered in place as nodes are split.
  std::vector<int> samples;
  samples.reserve(x.rows);
  for (int r = 0; r < x.rows; ++r)
    if (w(r) != 0.0) samples.push_back(r);
  const int n_samples = static_cast<int>(samples.size());
  double weighted_total = 0;
  for (int r : samples)
    weighted_total += w(r);
  std::vector<Keyed> xf(n_samples);

  // Features are drawn without replacement in a random order at every node (a
  // Fisher-Yates walk over `features`); features found constant are kept at the front and
  // skipped below that node.
  std::vector<int> features(d), constant_features(d, 0);
  std::iota(features.begin(), features.end(), 0);
  std::uint32_t rand_state = seed;

  // Running sums of the node being split. Moving the split position updates the left
  // sums from whichever end is nearer, as the right sums are the node's minus the left.
  double sum_total = 0, sq_sum_total = 0, wn = 0;
  double sum_left = 0, wl = 0;
  int pos = 0, node_start = 0, node_end = 0;
  auto reset = [&] {
    pos = node_start;
    sum_left = 0;
    wl = 0;
  };
  auto update = [&](int new_pos) {
    if (new_pos - pos <= node_end - new_pos) {
      for (int p = pos; p < new_pos; ++p) {
        const int i = samples[p];
        sum_left += wyv[i];
        wl += wv[i];
      }
    } else {
      sum_left = sum_total;
      wl = wn;
      for (int p = node_end - 1; p >= new_pos; --p) {
        const int i = samples[p];
        sum_left -= wyv[i];
        wl -= wv[i];
      }
    }
    pos = new_pos;
  };
  auto proxy = [&] {
    const double wr = wn - wl;
    const double sum_right = sum_total - sum_left;
    if (criterion == Criterion::friedman_mse) {
      const double diff = wr * sum_left - wl * sum_right;
      return diff * diff / (wl * wr);
    }
    return sum_left * sum_left / wl + sum_right * sum_right / wr;
  };

  nodes_.reserve(static_cast<std::size_t>(2) << std::min(max_depth, 12));
  std::vector<NodeTask> stack;
  stack.push_back(NodeTask{0, 0, n_samples, 0, std::numeric_limits<double>::infinity(), 0});
  nodes_.push_back(Node{});
  bool first = true;
  while (!stack.empty()) {
    const NodeTask task = stack.back();
    stack.pop_back();
    node_start = task.start;
    node_end = task.end;
    const int n = task.end - task.start;
    sum_total = sq_sum_total = wn = 0;
    for (int p = task.start; p < task.end; ++p) {
      const int i = samples[p];
      sum_total += wyv[i];
      sq_sum_total += wyv[i] * y[i];
      wn += wv[i];
    }
    reset();
    double impurity = task.impurity;
    if (first) {
      impurity = sq_sum_total / wn - (sum_total / wn) * (sum_total / wn);
      first = false;
    }
    const double value = sum_total / wn;
    nodes_[task.node].value = value;
    bool leaf = task.depth >= max_depth || n < 2 || impurity <= kEpsilon || n_samples == 0;

    int best_feature = -1, best_pos = task.end, n_total = task.n_constant;
    double best_threshold = 0, impurity_left = 0, impurity_right = 0;
    if (!leaf) {
      double best_proxy = -std::numeric_limits<double>::infinity();
      int last_feature = -1;
      const int n_known = task.n_constant;
      int f_i = d, n_visited = 0, n_found = 0, n_drawn = 0;
      while (f_i > n_total && (n_visited < d || n_visited <= n_found + n_drawn)) {
        ++n_visited;
        int f_j = n_drawn + static_cast<int>(xorshift(rand_state) %
                                             static_cast<std::uint32_t>(f_i - n_found - n_drawn));
        if (f_j < n_known) {
          std::swap(features[n_drawn], features[f_j]);
          ++n_drawn;
          continue;
        }
        f_j += n_found;
        const int f = features[f_j];
        last_feature = f;
        for (int p = task.start; p < task.end; ++p)
          xf[p] = Keyed{x.at(samples[p], f), samples[p]};
        sort_values(xf.data() + task.start, n);
        for (int p = task.start; p < task.end; ++p)
          samples[p] = xf[p].row;
        if (static_cast<double>(xf[task.end - 1].v) <=
            static_cast<double>(xf[task.start].v) + kFeatureThreshold) {  // constant here
          std::swap(features[f_j], features[n_total]);
          ++n_found;
          ++n_total;
          continue;
        }
        --f_i;
        std::swap(features[f_i], features[f_j]);
        reset();
        int p = task.start;
        while (p < task.end) {
          while (p + 1 < task.end && static_cast<double>(xf[p + 1].v) <=
                                         static_cast<double>(xf[p].v) + kFeatureThreshold)
            ++p;
          ++p;
          if (p >= task.end) break;
          update(p);
          const double current = proxy();
          if (current > best_proxy) {
            best_proxy = current;
            best_feature = f;
            best_pos = p;
            double t = xf[p - 1].v / 2.0 + xf[p].v / 2.0;
            if (t == static_cast<double>(xf[p].v) || std::isinf(t)) t = xf[p - 1].v;
            best_threshold = t;
          }
        }
      }
      if (best_pos < task.end) {
        // Rows at or below the threshold to the front, the others to the back (already so
        // when the last feature sorted was the best one).
        int partition_end = task.end;
        int p = last_feature == best_feature ? task.end : task.start;
        while (p < partition_end) {
          if (static_cast<double>(x.at(samples[p], best_feature)) <= best_threshold) {
            ++p;
          } else {
            --partition_end;
            std::swap(samples[p], samples[partition_end]);
          }
        }
        reset();
        update(best_pos);
        double sq_left = 0;
        for (int q = task.start; q < best_pos; ++q) {
          const int i = samples[q];
          sq_left += wyv[i] * y[i];
        }
        const double wr = wn - wl;
        const double sum_right = sum_total - sum_left;
        impurity_left = sq_left / wl - (sum_left / wl) * (sum_left / wl);
        impurity_right = (sq_sum_total - sq_left) / wr - (sum_right / wr) * (sum_right / wr);
        double improvement;
        if (criterion == Criterion::friedman_mse) {
          const double diff = wr * sum_left - wl * sum_right;
          improvement = diff * diff / (wl * wr * wn);
        } else {
          improvement = (wn / weighted_total) *
                        (impurity - (wr / wn * impurity_right) - (wl / wn * impurity_left));
        }
        if (improvement + kEpsilon < 0) best_pos = task.end;
      }
      // The known constant features keep their order for the nodes below; newly found ones
      // join them.
      std::copy(constant_features.begin(), constant_features.begin() + n_known, features.begin());
      std::copy(features.begin() + n_known, features.begin() + n_known + n_found,
                constant_features.begin() + n_known);
      leaf = best_pos >= task.end;
    }
    if (leaf) {
      if (fitted_values != nullptr)
        for (int p = task.start; p < task.end; ++p)
          (*fitted_values)[samples[p]] = value;
      continue;
    }
    const int left_node = static_cast<int>(nodes_.size());
    Node& node = nodes_[task.node];
    node.feature = best_feature;
    node.threshold = best_threshold;
    node.left = left_node;
    node.right = left_node + 1;
    nodes_.push_back(Node{});
    nodes_.push_back(Node{});
    // Right first on the stack so that the left subtree is grown first.
    stack.push_back(
        NodeTask{left_node + 1, best_pos, task.end, task.depth + 1, impurity_right, n_total});
    stack.push_back(
        NodeTask{left_node, task.start, best_pos, task.depth + 1, impurity_left, n_total});
  }
}

double RegressionTree::predict(const float* row) const {
  int i = 0;
  while (nodes_[i].feature >= 0) {
    const Node& n = nodes_[i];
    i = static_cast<double>(row[n.feature]) <= n.threshold ? n.left : n.right;
  }
  return nodes_[i].value;
}

// ---------------------------------------------------------------- boosting

void GradientBoostingRegressor::fit(const Matrix& x, const Vector& y) {
  fitted_ = false;
  trees_.clear();
  const int n = static_cast<int>(x.rows());
  const FeatureMatrix fx(x);
  init_ = pairwise_sum(y.data(), static_cast<std::size_t>(n)) / static_cast<double>(n);
  std::vector<double> raw(n, init_), residual(n), fitted(n);
  trees_.reserve(params_.n_estimators);
  // One stream for the whole ensemble: each stage's tree takes its seed from it in turn.
  LegacyRandom rng(params_.seed);
  for (int stage = 0; stage < params_.n_estimators; ++stage) {
    for (int r = 0; r < n; ++r)
      residual[r] = y(r) - raw[r];
    RegressionTree tree;
    const auto tree_seed = static_cast<std::uint32_t>(rng.below(kSeedRange));
    // The fitted value of a row is its leaf's value, exactly what predicting it would give.
    tree.fit(fx, residual, {}, params_.max_depth, RegressionTree::Criterion::friedman_mse,
             tree_seed, &fitted);
    for (int r = 0; r < n; ++r)
      raw[r] += params_.learning_rate * fitted[r];
    trees_.push_back(std::move(tree));
  }
  training_predictions_ = Eigen::Map<const Vector>(raw.data(), n);
  fitted_ = true;
}

Vector GradientBoostingRegressor::predict(const Matrix& x) const {
  const FeatureMatrix fx(x);
  Vector out(fx.rows);
  for (int r = 0; r < fx.rows; ++r) {
    double raw = init_;
    for (const RegressionTree& t : trees_)
      raw += params_.learning_rate * t.predict(fx.row(r));
    out(r) = raw;
  }
  return out;
}

// ---------------------------------------------------------------- forest

namespace {

// The random part of a forest: per tree, the bootstrap counts of the rows and the seed of
// the tree's feature order. It depends only on the forest's seed, its size and the number
// of rows, so the last one made is kept: retraining draws nothing again.
struct ForestDraws {
  std::uint32_t seed = 0;
  int n_estimators = -1, n_rows = -1;
  std::vector<std::vector<double>> counts;
  std::vector<std::uint32_t> split_seeds;
};

std::shared_ptr<const ForestDraws> forest_draws(std::uint32_t seed, int n_estimators, int n) {
  static std::mutex mutex;
  static std::shared_ptr<const ForestDraws> last;
  {
    const std::lock_guard<std::mutex> lock(mutex);
    if (last && last->seed == seed && last->n_estimators == n_estimators && last->n_rows == n)
      return last;
  }
  auto draws = std::make_shared<ForestDraws>();
  draws->seed = seed;
  draws->n_estimators = n_estimators;
  draws->n_rows = n;
  // One seed per tree from the forest's seed, then each tree's bootstrap from its own seed.
  LegacyRandom forest_rng(seed);
  std::vector<std::uint32_t> tree_seeds(n_estimators);
  for (auto& s : tree_seeds)
    s = static_cast<std::uint32_t>(forest_rng.below(kSeedRange));
  for (std::uint32_t tree_seed : tree_seeds) {
    LegacyRandom rng(tree_seed);
    // The tree's own feature order starts afresh from the same seed.
    LegacyRandom fresh = rng;
    draws->split_seeds.push_back(static_cast<std::uint32_t>(fresh.below(kSeedRange)));
    std::vector<double> counts(n, 0.0);
    for (int i = 0; i < n; ++i)
      counts[rng.below(n)] += 1.0;
    draws->counts.push_back(std::move(counts));
  }
  const std::lock_guard<std::mutex> lock(mutex);
  last = draws;
  return draws;
}

}  // namespace

void RandomForestRegressor::fit(const Matrix& x, const Vector& y) {
  fitted_ = false;
  trees_.clear();
  const int n = static_cast<int>(x.rows());
  const FeatureMatrix fx(x);
  const std::vector<double> target(y.data(), y.data() + n);
  const auto draws = forest_draws(params_.seed, params_.n_estimators, n);
  trees_.resize(params_.n_estimators);
  for (int t = 0; t < params_.n_estimators; ++t)
    trees_[t].fit(fx, target, draws->counts[t], params_.max_depth,
                  RegressionTree::Criterion::squared_error, draws->split_seeds[t]);
  fitted_ = true;
}

Vector RandomForestRegressor::predict(const Matrix& x) const {
  const FeatureMatrix fx(x);
  Vector out = Vector::Zero(fx.rows);
  for (const RegressionTree& t : trees_)
    for (int r = 0; r < fx.rows; ++r)
      out(r) += t.predict(fx.row(r));
  out /= static_cast<double>(trees_.size());
  return out;
}

// ---------------------------------------------------------------- k-means

namespace {

double dot(const Matrix& a, Eigen::Index i, const Matrix& b, Eigen::Index j) {
  double s = 0;
  for (Eigen::Index c = 0; c < a.cols(); ++c)
    s += a(i, c) * b(j, c);
  return s;
}

// Squared norm of a row, summed in two interleaved lanes (even and odd coordinates) as
// vectorised reference code does; distances computed from it then agree to the last bit.
double sq_norm(const Matrix& x, Eigen::Index r) {
  double even = 0, odd = 0;
  Eigen::Index c = 0;
  for (; c + 1 < x.cols(); c += 2) {
    even += x(r, c) * x(r, c);
    odd += x(r, c + 1) * x(r, c + 1);
  }
  if (c < x.cols()) even += x(r, c) * x(r, c);
  return even + odd;
}

Vector row_sq_norms(const Matrix& x) {
  Vector out(x.rows());
  for (Eigen::Index r = 0; r < x.rows(); ++r)
    out(r) = sq_norm(x, r);
  return out;
}

// Squared distances from row `i` of `a` to every row of `x`, as ‖a‖² − 2a·x + ‖x‖², not
// below 0.
Vector sq_distances(const Matrix& a, Eigen::Index i, const Matrix& x, const Vector& x_norms) {
  const double an = sq_norm(a, i);
  Vector out(x.rows());
  for (Eigen::Index r = 0; r < x.rows(); ++r)
    out(r) = std::max(0.0, -2.0 * dot(a, i, x, r) + an + x_norms(r));
  return out;
}

Matrix kmeans_plusplus(const Matrix& x, int k, const Vector& x_norms, LegacyRandom& rng) {
  const Eigen::Index n = x.rows();
  Matrix centers(k, x.cols());
  const int trials = 2 + static_cast<int>(std::log(static_cast<double>(k)));
  const Eigen::Index first = rng.below(n);
  centers.row(0) = x.row(first);
  Vector closest = sq_distances(x, first, x, x_norms);
  double pot = pairwise_sum(closest.data(), static_cast<std::size_t>(n));
  std::vector<double> cumulative(n);
  for (int c = 1; c < k; ++c) {
    std::vector<double> draws(trials);
    for (double& v : draws)
      v = rng.next_double() * pot;
    double acc = 0;
    for (Eigen::Index r = 0; r < n; ++r)
      cumulative[r] = acc += closest(r);
    Eigen::Index best_id = -1;
    double best_pot = 0;
    Vector best_closest;
    for (double v : draws) {
      Eigen::Index id =
          std::lower_bound(cumulative.begin(), cumulative.end(), v) - cumulative.begin();
      id = std::min(id, n - 1);
      Vector dist = sq_distances(x, id, x, x_norms).cwiseMin(closest);
      const double p = pairwise_sum(dist.data(), static_cast<std::size_t>(n));
      if (best_id < 0 || p < best_pot) {
        best_id = id;
        best_pot = p;
        best_closest = std::move(dist);
      }
    }
    centers.row(c) = x.row(best_id);
    pot = best_pot;
    closest = std::move(best_closest);
  }
  return centers;
}

// Squared distance between two rows, summed four coordinates at a time.
double sq_distance(const double* a, const double* b, Eigen::Index d) {
  double result = 0;
  Eigen::Index i = 0;
  for (; i + 4 <= d; i += 4)
    result += ((a[i] - b[i]) * (a[i] - b[i]) + (a[i + 1] - b[i + 1]) * (a[i + 1] - b[i + 1]) +
               (a[i + 2] - b[i + 2]) * (a[i + 2] - b[i + 2]) +
               (a[i + 3] - b[i + 3]) * (a[i + 3] - b[i + 3]));
  for (; i < d; ++i)
    result += (a[i] - b[i]) * (a[i] - b[i]);
  return result;
}

// Nearest centre of every row, by ‖c‖² − 2x·c; the first centre wins a tie.
std::vector<int> assign(const Matrix& x, const Matrix& centers) {
  const Vector c_norms = row_sq_norms(centers);
  std::vector<int> labels(x.rows());
  for (Eigen::Index r = 0; r < x.rows(); ++r) {
    int best = 0;
    double best_d = std::numeric_limits<double>::infinity();
    for (Eigen::Index j = 0; j < centers.rows(); ++j) {
      const double d = c_norms(j) - 2.0 * dot(x, r, centers, j);
      if (d < best_d) {
        best_d = d;
        best = static_cast<int>(j);
      }
    }
    labels[r] = best;
  }
  return labels;
}

double inertia_of(const Matrix& x, const Matrix& centers, const std::vector<int>& labels) {
  double total = 0;
  for (Eigen::Index r = 0; r < x.rows(); ++r)
    total += sq_distance(x.row(r).data(), centers.row(labels[r]).data(), x.cols());
  return total;
}

// One Lloyd iteration: labels from `centers`, then the new centres (empty clusters take the
// rows farthest from their own centres). Returns the sum of the squared centre shifts.
double lloyd_step(const Matrix& x, const Matrix& centers, Matrix& centers_new,
                  std::vector<int>& labels) {
  const Eigen::Index k = centers.rows();
  labels = assign(x, centers);
  centers_new = Matrix::Zero(k, x.cols());
  std::vector<double> weight(k, 0.0);
  for (Eigen::Index r = 0; r < x.rows(); ++r) {
    centers_new.row(labels[r]) += x.row(r);
    weight[labels[r]] += 1.0;
  }
  std::vector<int> empty;
  for (Eigen::Index j = 0; j < k; ++j)
    if (weight[j] == 0.0) empty.push_back(static_cast<int>(j));
  if (!empty.empty()) {
    std::vector<int> far(x.rows());
    std::iota(far.begin(), far.end(), 0);
    std::vector<double> dist(x.rows());
    for (Eigen::Index r = 0; r < x.rows(); ++r)
      dist[r] = (x.row(r) - centers.row(labels[r])).squaredNorm();
    std::stable_sort(far.begin(), far.end(), [&](int a, int b) { return dist[a] > dist[b]; });
    for (std::size_t e = 0; e < empty.size() && e < far.size(); ++e) {
      const int row = far[e];
      const int old = labels[row];
      centers_new.row(old) -= x.row(row);
      weight[old] -= 1.0;
      centers_new.row(empty[e]) = x.row(row);
      weight[empty[e]] = 1.0;
    }
  }
  std::vector<double> shift(k);
  for (Eigen::Index j = 0; j < k; ++j) {
    if (weight[j] > 0) {
      const double alpha = 1.0 / weight[j];
      for (Eigen::Index c = 0; c < x.cols(); ++c)
        centers_new(j, c) *= alpha;
    }
    const double dist =
        std::sqrt(sq_distance(centers_new.row(j).data(), centers.row(j).data(), x.cols()));
    shift[j] = dist * dist;
  }
  return pairwise_sum(shift.data(), shift.size());
}

bool same_clustering(const std::vector<int>& a, const std::vector<int>& b, int k) {
  std::vector<int> mapping(k, -1);
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (mapping[a[i]] == -1)
      mapping[a[i]] = b[i];
    else if (mapping[a[i]] != b[i])
      return false;
  }
  return true;
}

}  // namespace

void KMeans::fit(const Matrix& input) {
  fitted_ = false;
  const Eigen::Index n = input.rows();
  const int k = params_.k;
  // Centred copy for accurate distances.
  Eigen::RowVectorXd col_mean = Eigen::RowVectorXd::Zero(input.cols());
  for (Eigen::Index r = 0; r < n; ++r)
    col_mean += input.row(r);
  col_mean /= static_cast<double>(n);
  Matrix x = input.rowwise() - col_mean;
  const Vector x_norms = row_sq_norms(x);
  double var_sum = 0;
  for (Eigen::Index c = 0; c < x.cols(); ++c) {
    const double m = x.col(c).mean();
    var_sum += (x.col(c).array() - m).square().mean();
  }
  const double tol = x.cols() == 0 ? 0.0 : var_sum / static_cast<double>(x.cols()) * params_.tol;

  LegacyRandom rng(params_.seed);
  bool have_best = false;
  std::vector<int> best_labels;
  Matrix best_centers;
  double best_inertia = 0;
  for (int run = 0; run < params_.n_init; ++run) {
    Matrix centers = kmeans_plusplus(x, k, x_norms, rng);
    Matrix centers_new;
    std::vector<int> labels, labels_old(n, -1);
    bool strict = false;
    for (int it = 0; it < params_.max_iter; ++it) {
      const double shift = lloyd_step(x, centers, centers_new, labels);
      std::swap(centers, centers_new);
      if (labels == labels_old) {
        strict = true;
        break;
      }
      if (shift <= tol) break;
      labels_old = labels;
    }
    if (!strict) labels = assign(x, centers);
    const double inertia = inertia_of(x, centers, labels);
    if (!have_best || (inertia < best_inertia && !same_clustering(labels, best_labels, k))) {
      have_best = true;
      best_labels = labels;
      best_centers = centers;
      best_inertia = inertia;
    }
  }
  centers_ = best_centers.rowwise() + col_mean;
  inertia_ = best_inertia;
  fitted_ = true;
}

std::vector<int> KMeans::predict(const Matrix& x) const {
  return assign(x, centers_);
}

// ---------------------------------------------------------------- ridge

void RidgeRegression::fit(const Matrix& x, const Vector& y) {
  fitted_ = false;
  const Eigen::RowVectorXd x_offset = x.colwise().mean();
  const double y_offset = y.mean();
  const Matrix xc = x.rowwise() - x_offset;
  const Vector yc = y.array() - y_offset;
  Matrix a = xc.transpose() * xc;
  a.diagonal().array() += alpha_;
  coef_ = a.ldlt().solve(xc.transpose() * yc);
  intercept_ = y_offset - x_offset.dot(coef_);
  fitted_ = true;
}

double RidgeRegression::predict_row(const double* row) const {
  double s = 0;
  for (Eigen::Index c = 0; c < coef_.size(); ++c)
    s += row[c] * coef_(c);
  return s + intercept_;
}

Vector RidgeRegression::predict(const Matrix& x) const {
  Vector out(x.rows());
  for (Eigen::Index r = 0; r < x.rows(); ++r)
    out(r) = predict_row(x.row(r).data());
  return out;
}

// ---------------------------------------------------------------- metrics

double r2_score(const Vector& y, const Vector& predicted) {
  const double mean = y.mean();
  const double num = (y - predicted).squaredNorm();
  const double den = (y.array() - mean).square().sum();
  if (den == 0.0) return num == 0.0 ? 1.0 : 0.0;
  return 1.0 - num / den;
}

double mean_absolute_error(const Vector& y, const Vector& predicted) {
  return (y - predicted).cwiseAbs().mean();
}

}  // namespace fondalia::ml
