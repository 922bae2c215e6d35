package data {
    public class Item {
        public function kind():String {
            return "data.Item";
        }
    }
}
