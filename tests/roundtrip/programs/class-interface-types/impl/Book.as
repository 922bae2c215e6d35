package impl {
    import api.IPriced;

    public class Book implements IPriced {
        private var _price:Number;
        public var title:String;

        public function Book(title:String, price:Number) {
            this.title = title;
            _price = price;
        }

        public function get price():Number {
            return _price;
        }

        public function label(currency:String):String {
            return title + " " + _price + currency;
        }
    }
}
