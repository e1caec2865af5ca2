<?php
// Loopback stand-in for the reporting server, run by the tests with
//   PEER_DIR=<temp dir> php -S 127.0.0.1:<port> server.php
// Every action it receives is appended to PEER_DIR/received.jsonl as
// {"action": ..., "fields": [[name, value], ...]} with the fields in the order they came; the
// test reads that file back. The registration answers a new id, or "0" while the file
// PEER_DIR/refuse exists.

$dir = getenv('PEER_DIR');
if ($dir === false || !is_dir($dir)) {
    http_response_code(500);
    echo 'PEER_DIR is not set';
    return;
}
$action = isset($_GET['a']) ? $_GET['a'] : '';

// Parsed by hand so repeated names and their order survive.
$fields = [];
$body = file_get_contents('php://input');
if ($body !== '') {
    foreach (explode('&', $body) as $pair) {
        $parts = explode('=', $pair, 2);
        $fields[] = [urldecode($parts[0]), urldecode(isset($parts[1]) ? $parts[1] : '')];
    }
}
$line = json_encode(['action' => $action, 'fields' => $fields], JSON_UNESCAPED_UNICODE);
file_put_contents($dir . '/received.jsonl', $line . "\n", FILE_APPEND | LOCK_EX);

if ($action === 'Get_game_user') {
    if (file_exists($dir . '/refuse')) {
        echo '0';
        return;
    }
    $counter = $dir . '/next-id';
    $id = file_exists($counter) ? intval(file_get_contents($counter)) : 1000;
    file_put_contents($counter, strval($id + 1));
    echo strval($id);
    return;
}
echo 'ok';
