// An enum-like class whose static constants are instances of itself, compared by identity, switched on, looked up and iterated.
package {
    import flash.display.Sprite;
    import cards.Suit;

    public class Test extends Sprite {
        private var trump:Suit = Suit.HEARTS;

        public function Test() {
            trace("all", Suit.all.join(" "), Suit.COUNT);
            trace("props", Suit.SPADES.name, Suit.SPADES.ordinal, Suit.DIAMONDS.red);
            trace("lookup", Suit.byName("clubs") == Suit.CLUBS, Suit.byName("stars"));
            trace("next", Suit.SPADES.next(), Suit.CLUBS.next().next());
            for each (var s:Suit in Suit.all) {
                trace(s, score(s), s == trump ? "trump" : "-");
            }
            var reds:int = 0;
            var s2:Suit = Suit.CLUBS;
            do {
                if (s2.red) {
                    reds++;
                }
                s2 = s2.next();
            } while (s2 != Suit.CLUBS);
            trace("reds", reds);
        }

        private function score(s:Suit):int {
            switch (s) {
                case Suit.HEARTS:
                    return 10;
                case Suit.DIAMONDS:
                case Suit.CLUBS:
                    return 5;
                default:
                    return s.ordinal;
            }
        }
    }
}
