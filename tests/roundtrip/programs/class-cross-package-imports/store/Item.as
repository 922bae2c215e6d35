package store {
    public class Item {
        public var price:Number = 2.5;

        public function kind():String {
            return "store.Item " + price;
        }
    }
}
