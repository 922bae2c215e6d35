package impl {
    import api.ITaxed;

    public class Wine implements ITaxed {
        public function get price():Number {
            return 20;
        }

        public function tax():Number {
            return price * 0.25;
        }

        public function label(currency:String):String {
            return "wine " + (price + tax()) + currency;
        }
    }
}
