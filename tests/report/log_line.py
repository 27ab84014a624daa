"""One line of a catalog-restore log, as the checks of catalog-report write
their small fleets: eight tab-separated fields ended by CR LF."""


def line(time, computer, outcome, status, message, service_pack="Service Pack 1"):
    return "\t".join([time, computer, "2", "5.0", service_pack, outcome, status, message]) + "\r\n"
