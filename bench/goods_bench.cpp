// The goods list: rebuilding and sorting the display list of a large goods
// table, and building one page of the goods view at the top and at the end
// of that list (the cost of a page must not grow with its position).
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "book/goods_book.h"
#include "book/goods_producer.h"

using namespace vondrel;

namespace {

struct Catalogue {
  explicit Catalogue(int n) {
    goods.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      store::TGoods g = book::NewGood();
      g.name = "Item " + std::to_string((i * 7919) % n);
      g.typeIndex = i % 12;
      g.price = static_cast<float>(100 + i % 900);
      g.cost = static_cast<float>(50 + i % 400);
      g.hidden = i % 17 == 0;
      goods.push_back(std::move(g));
    }
    for (int t = 0; t < 12; ++t) types.push_back({"Type " + std::to_string(t), t * 0x101010});
    book.UpdateGoods();
  }
  std::vector<store::TGoods> goods;
  std::vector<store::TGoods2> products;
  book::GoodsLists lists;
  std::vector<store::TSC> types;
  book::GoodsBook book{goods, products, lists, types};
};

void BM_UpdateGoods(benchmark::State& state) {
  Catalogue c(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    c.book.UpdateGoods();
    benchmark::DoNotOptimize(c.book.DisplayList().data());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UpdateGoods)->Arg(1000)->Arg(50000);

// range(0): items; range(1): 0 the first page, 1 the last.
void BM_GoodsPage(benchmark::State& state) {
  Catalogue c(static_cast<int>(state.range(0)));
  book::GoodsProducer producer(c.book);
  views::TViewMode view;
  view.itemCount = producer.ItemCount(views::kModeGoods, 0);
  view.scrollTop = state.range(1) ? view.itemCount - 40 : 0;
  views::ViewPage page;
  page.capacity = 40;
  for (auto _ : state) {
    page.Clear();
    producer.Produce(views::kModeGoods, view, page);
    benchmark::DoNotOptimize(page.used);
  }
}
BENCHMARK(BM_GoodsPage)->Args({1000, 0})->Args({50000, 0})->Args({50000, 1});

}  // namespace

BENCHMARK_MAIN();
