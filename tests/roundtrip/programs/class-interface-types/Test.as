// An interface hierarchy implemented by several classes, used as parameter, variable and Vector types, with `is` and `as` checks.
package {
    import flash.display.Sprite;
    import api.IPriced;
    import api.ITaxed;
    import impl.Book;
    import impl.Wine;

    public class Test extends Sprite {
        private var items:Vector.<IPriced> = new Vector.<IPriced>();

        public function Test() {
            items.push(new Book("Dune", 9.5), new Wine(), new Book("Emma", 4));
            trace("sum", sum(items));
            for (var i:int = 0; i < items.length; i++) {
                var it:IPriced = items[i];
                var taxed:ITaxed = it as ITaxed;
                trace(i, it.label("$"), it is ITaxed, it is Book, taxed != null ? taxed.tax() : -1);
            }
            var loose:Object = new Wine();
            trace("object is", loose is IPriced, loose is ITaxed, "str" is IPriced, null is IPriced);
            var p:IPriced = IPriced(loose);
            trace("cast", p.price);
            try {
                var bad:ITaxed = ITaxed(new Book("X", 1));
                trace("no error", bad);
            } catch (e:TypeError) {
                trace("cast error", e.errorID);
            }
            trace("as null", (new Book("Y", 2) as ITaxed) == null);
        }

        private function sum(list:Vector.<IPriced>):Number {
            var total:Number = 0;
            for each (var p:IPriced in list) {
                if (p is ITaxed) {
                    total += ITaxed(p).tax();
                }
                total += p.price;
            }
            return total;
        }
    }
}
