// The small models of the predictive engine: standard scaling, regression trees with
// gradient boosting and a bootstrap forest on top, k-means and ridge regression, plus the
// two fit metrics. Everything is deterministic for a given seed.
#pragma once

#include <Eigen/Dense>

#include <cstdint>
#include <vector>

namespace fondalia::ml {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::RowMajor>;
using Vector = Eigen::VectorXd;

// Centres every column on its mean and divides it by its population standard deviation.
// A column without spread is only centred.
class StandardScaler {
 public:
  void fit(const Matrix& x);
  Matrix transform(const Matrix& x) const;
  Matrix fit_transform(const Matrix& x) {
    fit(x);
    return transform(x);
  }
  const Vector& mean() const { return mean_; }
  const Vector& scale() const { return scale_; }

 private:
  Vector mean_, scale_;
};

// Tree inputs are held in single precision, as split thresholds are chosen on them.
struct FeatureMatrix {
  int rows = 0;
  int cols = 0;
  std::vector<float> values;    // row-major
  std::vector<double> columns;  // the same values, column by column, widened for the search
  explicit FeatureMatrix(const Matrix& x);
  const double* column(int c) const { return columns.data() + static_cast<std::size_t>(c) * rows; }
  const float* row(int r) const { return values.data() + static_cast<std::size_t>(r) * cols; }
  float at(int r, int c) const { return values[static_cast<std::size_t>(r) * cols + c]; }
};

// CART regression tree grown depth-first to a maximum depth with exhaustive best splits;
// a split's threshold lies midway between the two neighbouring distinct values.
class RegressionTree {
 public:
  enum class Criterion {
    squared_error,  // largest reduction of the weighted squared error
    friedman_mse,   // Friedman's improvement: n_l·n_r/(n_l+n_r)·(mean_l − mean_r)²
  };

  // `weights` empty means every row weighs 1; rows of weight 0 take no part. `seed` drives
  // the order in which the features are visited at each node, which decides between
  // splits of exactly equal quality. `fitted_values`, when given (sized to the rows), gets
  // every weighted row's leaf value.
  void fit(const FeatureMatrix& x, const std::vector<double>& y, const std::vector<double>& weights,
           int max_depth, Criterion criterion, std::uint32_t seed,
           std::vector<double>* fitted_values = nullptr);
  double predict(const float* row) const;
  std::size_t node_count() const { return nodes_.size(); }

 private:
  struct Node {
    int feature = -1;  // -1: leaf
    double threshold = 0;
    int left = -1, right = -1;
    double value = 0;
  };
  std::vector<Node> nodes_;
};

struct BoostingParams {
  int n_estimators = 100;
  int max_depth = 4;
  double learning_rate = 0.1;
  std::uint32_t seed = 42;
};

// Least-squares gradient boosting starting from the mean of the target; every stage fits
// a tree to the residuals of all rows and adds it shrunk by the learning rate.
class GradientBoostingRegressor {
 public:
  using Params = BoostingParams;
  explicit GradientBoostingRegressor(Params p = {}) : params_(p) {}
  void fit(const Matrix& x, const Vector& y);
  Vector predict(const Matrix& x) const;
  // The predictions for the rows of the last fit, as predict() would give them.
  const Vector& training_predictions() const { return training_predictions_; }
  bool fitted() const { return fitted_; }

 private:
  Params params_;
  double init_ = 0;
  Vector training_predictions_;
  std::vector<RegressionTree> trees_;
  bool fitted_ = false;
};

struct ForestParams {
  int n_estimators = 80;
  int max_depth = 5;
  std::uint32_t seed = 42;
};

// Bootstrap forest: every tree grows on rows drawn with replacement (as many as there are
// rows) and may use every input at each split; the prediction is the mean of the trees.
class RandomForestRegressor {
 public:
  using Params = ForestParams;
  explicit RandomForestRegressor(Params p = {}) : params_(p) {}
  void fit(const Matrix& x, const Vector& y);
  Vector predict(const Matrix& x) const;
  bool fitted() const { return fitted_; }

 private:
  Params params_;
  std::vector<RegressionTree> trees_;
  bool fitted_ = false;
};

struct KMeansParams {
  int k = 4;
  int n_init = 10;
  int max_iter = 300;
  double tol = 1e-4;
  std::uint32_t seed = 42;
};

// Lloyd's k-means on Euclidean distance, several runs from k-means++ starting centres,
// keeping the run with the lowest within-cluster sum of squares.
class KMeans {
 public:
  using Params = KMeansParams;
  explicit KMeans(Params p = {}) : params_(p) {}
  void fit(const Matrix& x);
  // Number of the nearest centre for every row.
  std::vector<int> predict(const Matrix& x) const;
  const Matrix& centers() const { return centers_; }
  double inertia() const { return inertia_; }
  bool fitted() const { return fitted_; }

 private:
  Params params_;
  Matrix centers_;
  double inertia_ = 0;
  bool fitted_ = false;
};

// Least squares plus alpha times the sum of the squared coefficients; the intercept is
// fitted and not penalised.
class RidgeRegression {
 public:
  explicit RidgeRegression(double alpha = 1.0) : alpha_(alpha) {}
  void fit(const Matrix& x, const Vector& y);
  Vector predict(const Matrix& x) const;
  double predict_row(const double* row) const;
  const Vector& coef() const { return coef_; }
  double intercept() const { return intercept_; }
  bool fitted() const { return fitted_; }

 private:
  double alpha_;
  Vector coef_;
  double intercept_ = 0;
  bool fitted_ = false;
};

// 1 − Σ(y − ŷ)² / Σ(y − ȳ)². A constant target gives 1 for a perfect fit and 0 otherwise.
double r2_score(const Vector& y, const Vector& predicted);
double mean_absolute_error(const Vector& y, const Vector& predicted);

}  // namespace fondalia::ml
